#pragma once

#include "platform/hostinfo.h"

namespace pdv {

// A computer whose name the test chooses.
class FixedHostInfo final : public HostInfo {
public:
    explicit FixedHostInfo(QString name) : m_name(std::move(name)) {}
    QString hostName() const override { return m_name; }
    void set(QString name) { m_name = std::move(name); }

private:
    QString m_name;
};

} // namespace pdv
