#pragma once

#include <QString>

namespace pdv {

// The computer's network name (work-table names are built from it).
class HostInfo {
public:
    virtual ~HostInfo() = default;
    virtual QString hostName() const = 0;
};

class SystemHostInfo final : public HostInfo {
public:
    QString hostName() const override;
};

} // namespace pdv
