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

class FixedHostInfo final : public HostInfo {
public:
    explicit FixedHostInfo(QString name) : m_name(std::move(name)) {}
    QString hostName() const override { return m_name; }

private:
    QString m_name;
};

} // namespace pdv
