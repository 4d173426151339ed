#pragma once

// Stand-in of mp2032 (the Bematech non-fiscal printer whose port drives the
// cash drawer), with the maker's function names. IniciaPorta opens the
// device or file a port name stands for (the resolver maps "LPT1" to it);
// ComandoTX writes raw bytes; FechaPorta closes. Results: 1 done, 0 failed.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace pdv::fiscal {

class Mp2032 {
public:
    using PortResolver = std::function<QString(const QString &port)>;
    explicit Mp2032(PortResolver resolver) : m_resolver(std::move(resolver)) {}

    int IniciaPorta(const QString &port);
    int ComandoTX(const QByteArray &bytes, int length);
    int FechaPorta();

    QStringList calls() const { return m_calls; }

private:
    void record(const QString &call);

    PortResolver m_resolver;
    std::unique_ptr<QFile> m_file;
    QStringList m_calls;
};

} // namespace pdv::fiscal
