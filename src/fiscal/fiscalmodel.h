#pragma once

#include <QString>
#include <QStringList>

namespace pdv::fiscal {

// The printer families the terminal drives. The setting Impressora_Fiscal
// holds the name chosen on the configuration screen; most rules compare it
// lower-cased, a few compare the exact text ("Bematech" but not "bematech"),
// so a FiscalModelId keeps both.
enum class FiscalModel {
    None, // "<< Nenhuma >>", "Sigtron" and anything unknown: no driver
    Bematech, // BEMAFI32
    BematechTermica, // BEMAFI32, MFD forms of some calls
    Daruma, // Daruma32 ("Daruma FS345")
    ElginTermica, // Elgin.dll
    Elgin, // ECF32M
    Digiarte, // ECF32M, an older name the closing and cancellations accept
    Schalter, // dll32phi
    Sweda, // command strings over the serial port
    Corisco, // the maker's own printer component
};

struct FiscalModelId {
    FiscalModel model = FiscalModel::None;
    QString text; // the setting as stored

    QString lower() const { return text.trimmed().toLower(); }
    bool exactly(const QString &name) const { return text == name; }
    bool isEcf32m() const { return model == FiscalModel::Elgin || model == FiscalModel::Digiarte; }
};

FiscalModelId fiscalModelOf(const QString &setting);

// The list the configuration screen offers, in its order. What each model
// can do is in capabilities.h.
QStringList fiscalModelChoices();

} // namespace pdv::fiscal
