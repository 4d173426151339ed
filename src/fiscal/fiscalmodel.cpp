/*
 * Parses the Impressora_Fiscal setting into a FiscalModelId and lists the model names offered on
 * the configuration screen.
 */
#include "fiscal/fiscalmodel.h"

namespace pdv::fiscal {

FiscalModelId fiscalModelOf(const QString &setting)
{
    FiscalModelId id;
    id.text = setting;
    // Matching ignores case and surrounding spaces, so " BEMATECH " gives Bematech, while id.text
    // keeps the setting unchanged for the exact-text rules. Text that matches none of the
    // branches, "Sigtron" and "<< Nenhuma >>" included, leaves model as None.
    const QString m = setting.trimmed().toLower();
    if (m == QStringLiteral("bematech"))
        id.model = FiscalModel::Bematech;
    else if (m == QStringLiteral("bematech térmica"))
        id.model = FiscalModel::BematechTermica;
    else if (m == QStringLiteral("daruma fs345"))
        id.model = FiscalModel::Daruma;
    else if (m == QStringLiteral("elgin térmica"))
        id.model = FiscalModel::ElginTermica;
    else if (m == QStringLiteral("elgin"))
        id.model = FiscalModel::Elgin;
    else if (m == QStringLiteral("digiarte"))
        id.model = FiscalModel::Digiarte;
    else if (m == QStringLiteral("schalter"))
        id.model = FiscalModel::Schalter;
    else if (m == QStringLiteral("sweda"))
        id.model = FiscalModel::Sweda;
    else if (m == QStringLiteral("corisco"))
        id.model = FiscalModel::Corisco;
    return id;
}

QStringList fiscalModelChoices()
{
    // "Digiarte" is accepted by fiscalModelOf but is not offered here, while "Sigtron" is offered
    // but parses to None.
    return {QStringLiteral("<< Nenhuma >>"), QStringLiteral("Bematech"), QStringLiteral("Bematech Térmica"),
            QStringLiteral("Corisco"),       QStringLiteral("Elgin"),    QStringLiteral("Schalter"),
            QStringLiteral("Sigtron"),       QStringLiteral("Sweda"),    QStringLiteral("Daruma FS345"),
            QStringLiteral("Elgin Térmica")};
}

} // namespace pdv::fiscal
