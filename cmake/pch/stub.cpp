// Compiled once so that its target's precompiled header can be shared.
