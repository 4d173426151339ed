/*
 * Turns a recorded sale into a printed order form. Imprimir_Pedido reads the sale and picks the
 * form from the configuration. It then either hands the sale to the page-report callback or builds
 * text pages with the Modelo1 or Modelo2 builder and passes them to imprimirPaginas.
 * imprimirPaginas opens the port once per page, feeds each line through imprimirLinhaPedido and
 * closes the port, stopping at the first failing status. imprimirLinhaPedido splits a line into
 * runs of plain text and control bytes, so emphasis and wide-print controls reach the printer as
 * controls.
 */
#include "documents/pedidoimpressao.h"

namespace pdv::documents {

Status imprimirLinhaPedido(TextPrinter &impressora, const QString &linha)
{
    QString texto;
    // Flushes the buffered text run. An empty run sends nothing, and the buffer is cleared even
    // when the write fails.
    auto enviarTexto = [&]() -> Status {
        Status s = texto.isEmpty() ? Status() : impressora.text(texto);
        texto.clear();
        return s;
    };
    for (qsizetype i = 0; i < linha.size(); ++i) {
        const QChar c = linha.at(i);
        QByteArray controle;
        // ESC and the character after it form one control, and ++i consumes that letter. For
        // example, "\x1bGTotal" sends control "\x1bG", then text "Total". An ESC in the last
        // position falls to the next branch and goes alone as one byte.
        if (c == QChar(27) && i + 1 < linha.size())
            controle = QByteArray("\x1b") + char(linha.at(++i).toLatin1());
        else if (c.unicode() < 32)
            controle = QByteArray(1, char(c.unicode()));
        if (controle.isEmpty()) {
            texto += c;
            continue;
        }
        // Pending text is flushed before the control so that text and controls reach the paper in
        // their original order.
        if (Status s = enviarTexto(); !s)
            return s;
        if (Status s = impressora.writeControl(controle); !s)
            return s;
    }
    // The trailing text is sent, then CRLF, so each call prints exactly one printer line.
    if (Status s = enviarTexto(); !s)
        return s;
    return impressora.writeControl("\r\n");
}

Status imprimirPaginas(const data::TerminalSettings &settings, const QList<PaginaTexto> &paginas, int tipo)
{
    for (const PaginaTexto &pagina : paginas) {
        // A failure to open stops the remaining pages, but pages already closed have printed.
        Result<std::unique_ptr<TextPrinter>> p = TextPrinter::open(settings, settings.Porta_Impressao(tipo));
        if (!p)
            return p.error();
        for (const QString &linha : pagina)
            if (Status s = imprimirLinhaPedido(**p, linha); !s)
                return s;
        if (Status s = (*p)->close(); !s)
            return s;
    }
    return {};
}

FormaPedido formaPedido(const data::Configuracao &config)
{
    if (config.inteiro(QStringLiteral("Impressora_Pedido")) == 1)
        return FormaPedido::Grafico;
    const QString modelo = config.valor(QStringLiteral("Modelo_Pedido")).trimmed().toUpper();
    // A blank value or "MODELO 1", in any case and with surrounding spaces, gives Modelo1. Any
    // other text, such as "modelo 3", gives Modelo2.
    return modelo.isEmpty() || modelo == QLatin1String("MODELO 1") ? FormaPedido::Modelo1 : FormaPedido::Modelo2;
}

Status Imprimir_Pedido(const ImpressaoPedido &impressao, qint64 codigo)
{
    if (codigo == 0)
        return {};
    Result<std::optional<PedidoVenda>> venda = lerPedidoVenda(*impressao.db, codigo);
    if (!venda)
        return venda.error();
    if (!venda->has_value())
        return {};
    const FormaPedido forma = formaPedido(*impressao.config);
    if (forma == FormaPedido::Grafico) {
        // With the page report configured but no callback, the call fails as a device error
        // instead of printing a text form.
        if (!impressao.grafico)
            return Error::of(QStringLiteral("O pedido em folha não pode ser impresso neste terminal."),
                             Error::Kind::Device);
        return impressao.grafico(**venda);
    }
    const PedidoConfig cfg = PedidoConfig::from(*impressao.config, *impressao.settings);
    // The heading file is checked before any page is built, so a missing file prints nothing.
    if (!cfg.cabecalho)
        return Error::of(kErroCabecalhoPedido, Error::Kind::NotFound);
    return imprimirPaginas(*impressao.settings,
                           forma == FormaPedido::Modelo1
                               ? Imprimir_Pedido_Modelo1(cfg, **venda, impressao.hoje)
                               : Imprimir_Pedido_Modelo2(cfg, **venda, impressao.hoje, impressao.operador));
}

} // namespace pdv::documents
