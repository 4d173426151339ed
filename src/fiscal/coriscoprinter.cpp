/*
 * Adapts the FiscalPrinter calls to CoriscoComponent: each override forwards to one component
 * method with numbers formatted as grouped texts, and check() turns the 0–4 result into a
 * FiscalResult. Items and cancellations always carry tax "I" and department "01". The phase,
 * customer, scope and footer arguments are ignored.
 */
#include "fiscal/coriscoprinter.h"

#include "fiscal/formats.h"

namespace pdv::fiscal {

CoriscoPrinter::CoriscoPrinter(FiscalModelId model, FiscalServices services, FiscalConfig config)
    : FiscalPrinter(std::move(model), std::move(services), std::move(config)), m_component(*m_services.ecf)
{
}

// No answer and end of paper are trouble; invalid parameter and refusals are failures. A code
// outside 0–4 gets the refusal text followed by its number.
FiscalResult CoriscoPrinter::check(int code)
{
    switch (code) {
    case CoriscoComponent::kOk:
        return FiscalResult::done(0, code);
    case CoriscoComponent::kNoAnswer:
        return FiscalResult::trouble(QStringLiteral("A impressora fiscal não responde."), code);
    case CoriscoComponent::kPaperOut:
        return FiscalResult::trouble(QStringLiteral("Fim de papel na impressora fiscal."), code);
    case CoriscoComponent::kInvalidParameter:
        return FiscalResult::failure(QStringLiteral("Parâmetro inválido no comando."), code);
    default:
        return FiscalResult::failure(
            QStringLiteral("Comando recusado pela impressora fiscal. Retorno = ") + QString::number(code), code);
    }
}

FiscalResult CoriscoPrinter::abrirConexao()
{
    // A port below 1, such as an unset 0, is opened as port 1.
    return check(m_component.Abrir_Porta(std::max(1, m_config.portaCom)));
}

FiscalResult CoriscoPrinter::Abertura_Cupom(Phase, const data::ClienteCupom &)
{
    return check(m_component.Abrir_Cupom());
}

FiscalResult CoriscoPrinter::Vende_Item(const FiscalItem &item, Phase)
{
    return check(m_component.Vender_Item(fmt::field(item.code), fmt::field(item.description),
                                         fmt::grouped(item.quantity, 3), fmt::grouped(item.unitPrice, 2),
                                         QStringLiteral("I"), QStringLiteral("01")));
}

FiscalResult CoriscoPrinter::Cancela_Item(int, const FiscalItem &info)
{
    // The item number is ignored. The component compares this code and total, within half a cent,
    // against the coupon's uncancelled items, latest first.
    return check(m_component.Cancelar_Item(fmt::field(info.code), QStringLiteral("I"), QStringLiteral("01"),
                                           fmt::grouped(info.total, 2)));
}

FiscalResult CoriscoPrinter::Cancela_Cupom(CancelScope)
{
    return check(m_component.Cancelar_Cupom());
}

FiscalResult CoriscoPrinter::Fecha_Cupom(const QString &)
{
    return check(m_component.Fechar_Cupom());
}

FiscalResult CoriscoPrinter::LeituraX()
{
    return check(m_component.Abrir_Caixa());
}

FiscalResult CoriscoPrinter::ReducaoZ()
{
    return check(m_component.Fechar_Caixa());
}

// The closing input is ignored, so no discount, payment or customer line reaches the printer.
FiscalResult CoriscoPrinter::Fechamento_Fiscal(const ClosingInput &)
{
    BusyScope busy(m_services);
    status(QStringLiteral("Finalizando Cupom Fiscal. Aguarde ..."));
    return step([&]() { return Fecha_Cupom(QString()); });
}

} // namespace pdv::fiscal
