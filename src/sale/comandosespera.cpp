// F3 and F9: holding the sale under a table or order number and recalling
// a held one (Venda_Espera), here or in the back office's database.

#include "data/sessao.h"
#include "documents/cupomdados.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "sale/bancoespera.h"
#include "sale/clientecupom.h"
#include "sale/comandos.h"
#include "sale/comandostela.h"
#include "sale/p_venda.h"
#include "sale/venda.h"
#include "sale/vendaespera.h"
#include "shell/appcontext.h"

#include <QLineEdit>

namespace pdv::sale {

namespace {

// Any value but "N" (trimmed and upper-cased) enables comandas, so an empty setting counts as on,
// while " n " turns them off.
bool usaComanda(const data::Configuracao &config)
{
    return config.valor(QStringLiteral("Usar_Comanda")).trimmed().toUpper() != QLatin1String("N");
}

// The open-comanda list over the screen; "" when cancelled.
QString escolherComanda(shell::AppContext &ctx, data::Database &banco, Venda &v, bool guardar, bool *cancelou)
{
    // This function sets cancelou to true first, so every early return reports a cancel: a failed
    // query, a closed list or a refused duplicate. It is cleared only once a number has been
    // picked.
    const data::Configuracao &config = ctx.sessao->config;
    Prompter &p = *ctx.prompter;
    *cancelou = true;
    Result<QList<ComandaAberta>> comandas = comandasAbertas(banco);
    if (!comandas) {
        p.error(comandas.message());
        return {};
    }
    const bool usarMesa = config.sim(QStringLiteral("Usar_Mesa"));
    // A table must be on the map; a delivery order goes without.
    auto aceitar = [&p, &banco, usarMesa](const QString &numero, bool delivery) {
        // Acceptance needs no map check when tables are off, when the entry is a delivery, or when
        // the number starts with "DELIV:" in any case. Otherwise numeroMesa must parse the number;
        // one that does not parse counts as unregistered and brings the warning. A failed query
        // shows its error and rejects the number.
        if (!usarMesa || delivery || numero.startsWith(QLatin1String("DELIV:"), Qt::CaseInsensitive))
            return true;
        const std::optional<qint64> mesa = numeroMesa(numero);
        Result<bool> existe = mesa ? mesaCadastrada(banco, *mesa) : Result<bool>(false);
        if (!existe) {
            p.error(existe.message());
            return false;
        }
        if (!*existe) {
            p.warn(QStringLiteral("Mesa não encontrada !"));
            return false;
        }
        return true;
    };
    // The list gets the open comandas, the configured caption and the acceptance check above.
    P_Venda lista(*comandas, config.valor(QStringLiteral("Texto_Venda_Espera")), aceitar, &v);
    // Only when holding a sale with a preset customer: if that customer's trimmed address is not
    // empty, the list is marked as a delivery to it. A failed customer lookup is passed over
    // silently.
    if (guardar && ctx.sessao->clientePredefinido > 0) {
        Result<std::optional<ClienteRegistro>> c = buscarClienteCupom(*ctx.db, ctx.sessao->clientePredefinido);
        if (c && c->has_value() && !(*c)->endereco.trimmed().isEmpty())
            lista.marcarDelivery((*c)->endereco.trimmed());
    }
    lista.exec();
    if (lista.cancelou())
        return {};
    *cancelou = false;
    const QString numero = lista.numero();
    // The duplicate question applies only when tables are off. It compares the upper-cased number
    // with the numbers the list showed, so typing "a12" matches a listed "A12". Answering anything
    // but Yes counts as a cancel.
    if (guardar && !usarMesa && lista.numerosListados().contains(numero.toUpper())) {
        if (p.ask(Message{QStringLiteral("Comanda já cadastrada com este código, deseja continuar?"), kProductName,
                          Icon::Question, Buttons::YesNo, Answer::No, Answer::No})
            != Answer::Yes) {
            *cancelou = true;
            return {};
        }
    }
    return numero;
}

} // namespace

// Always returns true. It does nothing when comandas are off, the sale is paid or no live items
// remain. Otherwise it opens the server's database for writing, picks the number, holds the rows
// and then empties the sale.
bool ComandosTela::guardarComanda(Venda &v)
{
    data::Sessao &sessao = *m_ctx.sessao;
    const data::Configuracao &config = sessao.config;
    if (!usaComanda(config) || recusarSePaga())
        return true;
    Prompter &p = *m_ctx.prompter;
    if (v.itensVivos() == 0) {
        v.focarProduto();
        return true;
    }

    // With the server unreachable nothing is held, and the sale stays on screen.
    Result<BancoEspera> banco = abrirBancoEspera(m_ctx, UsoEspera::Gravar);
    if (!banco) {
        p.error(QStringLiteral("Banco de dados do servidor OFF-LINE ! Não será possível gravar a comanda!"));
        v.focarProduto();
        return true;
    }

    // A sale that already carries a table or order number is held under it without showing the
    // list.
    QString numero = v.mesa();
    if (numero.isEmpty()) {
        bool cancelou = false;
        numero = escolherComanda(m_ctx, *banco->db, v, true, &cancelou).trimmed();
        if (cancelou || numero.isEmpty()) {
            v.focarProduto();
            return true;
        }
    }

    // The quote printed below names the delivery's number: the held rows
    // carry it.
    if (config.sim(QStringLiteral("Imprimir_Orcamento_Comanda")))
        if (Result<qint64> entrega = numeroEntrega(v); !entrega)
            p.error(kErroOrcamento + entrega.message());

    Guarda g;
    g.codigo = numero;
    if (config.sim(QStringLiteral("Usar_Mesa")))
        g.mesa = numeroMesa(numero);
    g.vendedor = v.vendedor();
    g.cliente = m_clienteDiferenciado.codigo;
    g.data = m_ctx.clock->now();
    // On failure guardarVenda leaves the sale untouched, so the operator can try again.
    const Result<int> guardadas = guardarVenda(*m_ctx.db, v.tabelaVenda(), *banco->db, g);
    if (!guardadas) {
        // Nothing was held: the sale stays on screen, whole.
        p.error(QStringLiteral("A comanda não foi gravada:\n") + guardadas.message());
        v.focarProduto();
        return true;
    }

    if (config.sim(QStringLiteral("Imprimir_Orcamento_Comanda")))
        if (Status s = imprimirOrcamentoCupom(v, numero); !s)
            p.error(kErroOrcamento + s.message());

    // A printer that keeps its coupon open keeps the sale here: the rows
    // just held leave Venda_Espera again, so nothing is there twice.
    esvaziarVenda(v, [&] {
        // Runs only if emptying the sale fails. A failed undo is just reported, and the sale stays
        // on screen either way.
        if (Status s = desfazerGuarda(*banco->db, g); !s)
            p.error(s.message());
    });
    return true;
}

// Always returns true. Like the hold command, it does nothing when comandas are off or the sale is
// paid.
bool ComandosTela::recuperarComanda(Venda &v)
{
    data::Sessao &sessao = *m_ctx.sessao;
    const data::Configuracao &config = sessao.config;
    if (!usaComanda(config) || recusarSePaga())
        return true;
    Prompter &p = *m_ctx.prompter;

    Result<BancoEspera> banco = abrirBancoEspera(m_ctx, UsoEspera::Ler);
    if (!banco) {
        p.error(QStringLiteral("Banco de dados do servidor OFF-LINE ! Não será possível verificar Comandas !"));
        v.focarProduto();
        return true;
    }

    // The session's pending table or order number is consumed here: it is cleared before use, so
    // it applies to one recall only. An empty value or "0" opens the list instead.
    QString numero = sessao.mesaOuPedido.trimmed();
    sessao.mesaOuPedido.clear();
    if (numero.isEmpty() || numero == QLatin1String("0")) {
        bool cancelou = false;
        numero = escolherComanda(m_ctx, *banco->db, v, false, &cancelou).trimmed();
        if (cancelou || numero.isEmpty()) {
            v.focarProduto();
            return true;
        }
    }

    // The recalled rows are priced with the entry's cash discount and value decimals.
    const Result<QList<LinhaVenda>> linhas =
        recuperarVenda(*banco->db, *m_ctx.db, v.tabelaVenda(), numero, v.entrada().config().descontoAVista,
                       v.entrada().config().casasValor);
    if (!linhas) {
        p.error(QStringLiteral("Não foi possível buscar ") + config.valor(QStringLiteral("Texto_Venda_Espera"))
                + QStringLiteral(" ") + numero + QStringLiteral(":\n") + linhas.message());
        v.focarProduto();
        return true;
    }
    if (linhas->isEmpty()) {
        // Another terminal may have opened it a moment ago.
        p.warn(QStringLiteral("Não há itens em espera em ") + config.valor(QStringLiteral("Texto_Venda_Espera"))
               + QStringLiteral(" ") + numero.toUpper()
               + QStringLiteral(". Ela pode ter sido aberta em outro terminal."));
        v.focarProduto();
        return true;
    }

    EntradaItem &e = v.entrada();
    // The number is kept upper-cased, matching the form the warning shows.
    e.mesa = numero.toUpper();
    const LinhaVenda &primeira = linhas->first();
    // The customer comes from the first row only, and only when it is positive. It becomes the
    // session's preset customer as well as the entry's.
    if (primeira.cliente && *primeira.cliente > 0) {
        sessao.clientePredefinido = *primeira.cliente;
        e.cliente = *primeira.cliente;
        // A delivery's customer shows on the screen again.
        if (auto c = documents::lerClienteCupom(*m_ctx.db, *primeira.cliente); c && c->has_value())
            v.mostrarDelivery((*c)->nome);
    }
    // A failure to append the rows is reported, but the screen is still refreshed with whatever
    // was added.
    if (Status s = e.acrescentarRecuperados(*linhas); !s)
        p.error(s.message());
    v.mostrar();
    // The seller of the held sale, looked up as if typed.
    auto *vendedor = v.findChild<QLineEdit *>(QStringLiteral("txtVendedor"));
    // The first row's seller is typed into the field and run through sairVendedor, just as if the
    // operator had left the field. This happens only when the seller is positive and the field
    // exists.
    if (primeira.vendedor > 0 && vendedor) {
        vendedor->setText(QString::number(primeira.vendedor));
        v.agir([](EntradaItem &entrada) { return entrada.sairVendedor(); });
    }
    v.focarProduto();
    return true;
}

} // namespace pdv::sale
