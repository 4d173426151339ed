/*
 * Drives the ringing up of one item on the sale screen, field by field. Each handler reads the
 * on-screen values in m_c, asks ItemCatalogo or the sale table, and returns a Passo carrying
 * warnings, the next focus and flags. m_roteiro queues the fields still to visit; seguir walks it
 * and adds the item at once when the unit price is locked. adicionarProduto writes the LinhaVenda
 * through m_tabela and recomputes the totals. It also opens the fiscal coupon or prints the ticket
 * on the first item, sends each item to the fiscal printer, appends coupon text, then clears the
 * fields for the next item. The session's vendaEmAndamento and truncarTotais are shared through
 * m_s.sessao and changed here.
 */
#include "sale/itementry.h"

#include "fiscal/fiscalprinter.h"
#include "platform/waiter.h"
#include "sale/itemregras.h"
#include "ui/fields.h"

namespace pdv::sale {

namespace {

// The total's caption; sairProduto puts it back and hides the change when another caption is
// showing.
const QString kTotalDoCupom = QStringLiteral("Total do Cupom");
// kDiversos is the product code rung up for miscellaneous goods. kPrecoNormal marks the
// normal-price row of the price list and is what a line stores as listaPreco when no list was
// picked.
constexpr qint64 kDiversos = 999999;
constexpr qint64 kPrecoNormal = 999999;

// Every warning defaults to the information icon and to kProductName as its title.
Aviso aviso(const QString &texto, Icon icone = Icon::Information, const QString &titulo = kProductName)
{
    return Aviso{texto, titulo, icone};
}

// VB's Val: the number the leading digits make (spaces skipped); 0 for none.
double valInicial(const QString &texto)
{
    // Example: " 12a3" skips the space, collects "12" and stops at 'a', giving 12; "1 2" gives 12;
    // "abc" and "000" both give 0.
    QString digitos;
    for (QChar c : texto) {
        if (c == QLatin1Char(' '))
            continue;
        if (!c.isDigit())
            break;
        digitos += c;
    }
    return digitos.isEmpty() ? 0 : digitos.toDouble();
}

} // namespace

// m_s.db is dereferenced here, so it must be set; without a session the sale table gets an empty
// name.
EntradaItem::EntradaItem(EntradaServicos servicos, ItemConfig config)
    : m_s(std::move(servicos)), m_cfg(std::move(config)), m_catalogo(*m_s.db),
      m_tabela(*m_s.db, m_s.sessao ? m_s.sessao->tabelaVenda : QString())
{
    m_informarValor = m_cfg.informarValor;
    m_c.legendaTotal = kTotalDoCupom;
    m_c.total = ui::Formatar_Numero(0.0, 2);
    m_c.itens = QStringLiteral("000");
    // Starts with the same per-item defaults every later item gets: quantity 1, unit price 0 and
    // no product.
    limparCampos();
}

// --- helpers -------------------------------------------------------------

QString EntradaItem::tipoDocumento() const
{
    // Without a session the document type is "X", which matches neither the fiscal ("F") nor the
    // ticket ("M") checks.
    return m_s.sessao ? m_s.sessao->tipoDocumento : QStringLiteral("X");
}

bool EntradaItem::emAndamento() const
{
    return m_s.sessao ? m_s.sessao->vendaEmAndamento : false;
}

bool EntradaItem::truncar() const
{
    return m_s.sessao && m_s.sessao->truncarTotais;
}

bool EntradaItem::fiscalDurante() const
{
    // Fiscal printing happens during the sale only for "F" documents with the setting on, no table
    // open (mesa empty) and a fiscal printer present.
    return tipoDocumento() == QLatin1String("F") && m_cfg.imprimeDuranteVenda && mesa.isEmpty() && m_s.fiscal;
}

bool EntradaItem::ticketDurante() const
{
    return tipoDocumento() == QLatin1String("M") && m_cfg.imprimeDuranteVenda && m_cfg.ticketCupom;
}

double EntradaItem::quantidade() const
{
    return ui::Valor_Numerico(m_c.quantidade);
}

double EntradaItem::unitario() const
{
    return ui::Valor_Numerico(m_c.unitario);
}

void EntradaItem::mostrarQuantidade(double q)
{
    m_c.quantidade = ui::Formatar_Numero(q, m_cfg.casasQtde);
}

void EntradaItem::mostrarUnitario(double v)
{
    m_c.unitario = ui::Formatar_Numero(v, m_cfg.casasValor);
}

void EntradaItem::atualizarSubtotal()
{
    // A label that carries its price shows that value as it is, instead of recomputing it from the
    // quantity that was derived from it and rounded to 3 places.
    if (m_etiqueta && m_etiquetaComPreco) {
        m_c.subtotal = ui::Formatar_Numero(m_valorEtiqueta, 2);
        return;
    }
    // Truncating totals always shows 2 places, whatever casasValor says.
    m_c.subtotal = ui::Formatar_Numero(totalItem(quantidade(), unitario(), truncar(), m_cfg.casasValor),
                                       truncar() ? 2 : m_cfg.casasValor);
}

void EntradaItem::limparCampos()
{
    // Resets every per-item value: the exact quantity and price of imported items, the chosen
    // price list and the label state all go, so the next item starts from the displayed text.
    m_c.produto.clear();
    m_c.nome.clear();
    m_c.cor.clear();
    m_c.observacao.clear();
    m_c.fator = QStringLiteral("1,00");
    m_c.fatorVisivel = false;
    m_c.observacaoVisivel = false;
    m_c.listaPreco.clear();
    m_c.listaPrecoTextos.clear();
    m_c.listaPrecoMarcada = false;
    m_c.unitarioTravado = false;
    mostrarUnitario(0);
    mostrarQuantidade(1);
    m_produto = 0;
    m_temProduto = false;
    m_custo = 0;
    m_taxa.clear();
    m_unidade.clear();
    m_nomeBase.clear();
    m_precoDigitado = false;
    m_etiqueta = false;
    m_etiquetaComPreco = false;
    m_valorEtiqueta = 0;
    m_listaEscolhida = kPrecoNormal;
    m_roteiro.clear();
    m_qtdeExata.reset();
    m_unitarioExato.reset();
    atualizarSubtotal();
}

void EntradaItem::abandonarItem()
{
    limparCampos();
}

void EntradaItem::bloquear()
{
    // The internal block is always set, but the on-screen marker shows only when Bloquear_Venda is
    // on.
    m_bloqueada = true;
    m_c.bloqueadoVisivel = m_cfg.bloquearVenda;
}

void EntradaItem::desbloquear()
{
    m_bloqueada = false;
    m_c.bloqueadoVisivel = false;
}

void EntradaItem::naoEncontrado(Passo &p, const QString &texto)
{
    // Blocks further entry until the operator presses N in the product field (see teclaProduto).
    m_c.nome = QStringLiteral("PRODUTO ( ") + texto + QStringLiteral(" ) NÃO ENCONTRADO !! ");
    bloquear();
    m_c.produto.clear();
    m_temProduto = false;
    p.foco = Campo::Produto;
}

void EntradaItem::erroBanco(Passo &p, const Error &e)
{
    p.avisos << aviso(e.message, Icon::Critical);
    p.foco = Campo::Produto;
}

Status EntradaItem::atualizarTotal()
{
    // A failed totals read leaves the shown total unchanged and passes the error to the caller.
    Result<TotaisVenda> t = m_tabela.totais();
    if (!t)
        return t.error();
    mostrarTotal(*t);
    return {};
}

void EntradaItem::mostrarTotal(const TotaisVenda &t)
{
    // Example: total 100,00 with descontoPercentual 10 shows 90,00. m_total keeps 100, and
    // lookupNormal uses it for percentage-priced products.
    m_total = ui::Arredondar(t.total, m_cfg.casasValor);
    m_itensVivos = t.itens;
    double mostrado = m_total;
    if (descontoPercentual > 0)
        mostrado = m_total - m_total * descontoPercentual / 100.0;
    m_c.total = ui::Formatar_Numero(mostrado, 2);
}

// --- the product field ---------------------------------------------------

TeclaProduto EntradaItem::teclaProduto(QChar tecla)
{
    // Keys are tested in order: the decimal key is swapped for ',', then '*' splits off a
    // quantity, then N lifts a block, then a first printable non-digit opens the product search.
    TeclaProduto t;
    if (m_cfg.pontoEmVirgula && (tecla == QLatin1Char('.') || tecla == QLatin1Char(','))) {
        t.substituta = QStringLiteral(",");
        return t;
    }
    if (m_cfg.usarAsterisco && tecla == QLatin1Char('*')) {
        t.consumida = true;
        // Appending '*' lets the text typed so far be split into a quantity and a remainder; the
        // field keeps the remainder.
        const Asterisco a = *separarAsterisco(m_c.produto + QLatin1Char('*'));
        mostrarQuantidade(a.quantidade);
        m_c.produto = a.resto;
        atualizarSubtotal();
        return t;
    }
    // N is consumed only while blocked; otherwise it falls through and may open the search.
    if (tecla.toUpper() == QLatin1Char('N') && m_bloqueada) {
        t.consumida = true;
        desbloquear();
        return t;
    }
    const bool primeiro = m_c.produto.isEmpty();
    const bool decimal = m_cfg.pontoEmVirgula && (tecla == QLatin1Char('.') || tecla == QLatin1Char(','));
    // With asterisks off, a '*' stays in the field; lookupNormal then treats a leading '*' as a
    // bar-code-only search.
    const bool barra39 = !m_cfg.usarAsterisco && tecla == QLatin1Char('*');
    if (primeiro && !tecla.isDigit() && tecla.isPrint() && !decimal && !barra39 && m_cfg.permitirProcurar
        && !m_bloqueada) {
        t.consumida = true;
        t.abrirBusca = true;
        // The field is empty at this point, so the search text is just the pressed key
        // upper-cased.
        t.textoBusca = QString(tecla).toUpper() + m_c.produto.toUpper();
    }
    return t;
}

Passo EntradaItem::enterProdutoVazio()
{
    Passo p;
    // Enter on an empty product field reads the Toledo scale to prefill the quantity. A failed
    // reading resets the quantity to 1 and blocks.
    if (m_cfg.balancaToledo() && m_s.balanca) {
        const LeituraBalanca l = m_s.balanca->ler();
        if (l.ok) {
            mostrarQuantidade(l.quantidade);
            atualizarSubtotal();
        } else {
            p.avisos << aviso(l.mensagem, Icon::Critical, l.titulo.isEmpty() ? kProductName : l.titulo);
            mostrarQuantidade(1);
            m_c.produto.clear();
            bloquear();
            p.foco = Campo::Produto;
        }
    }
    // Simple mode asks to finish the sale even when the scale reading failed.
    if (m_cfg.finalizarModoSimples)
        p.finalizar = true;
    return p;
}

Passo EntradaItem::sairProduto()
{
    Passo p;
    QString texto = m_c.produto.trimmed();
    if (texto.isEmpty())
        return p;
    if (m_cfg.usarAsterisco) {
        // A scanned or pasted "3*123" counts as typed.
        if (const std::optional<Asterisco> a = separarAsterisco(texto)) {
            mostrarQuantidade(a->quantidade);
            texto = a->resto.trimmed();
            m_c.produto = texto;
            if (texto.isEmpty())
                return p;
        }
        // A code that reads as 0 (no leading digits, or only zeros) rings
        // nothing up.
        if (valInicial(texto) == 0)
            return p;
    }
    // Any other caption (such as a change message) gives way to the cupom total once a product is
    // entered.
    if (m_c.legendaTotal != kTotalDoCupom) {
        m_c.legendaTotal = kTotalDoCupom;
        m_c.trocoVisivel = false;
    }
    // While blocked with Bloquear_Venda on, leaving the field does nothing; the operator must
    // unblock with N first.
    if (m_bloqueada && m_cfg.bloquearVenda)
        return p;
    desbloquear();

    // Only reached after diversos() set m_diversos. If a product 999999 exists in the catalogue,
    // it falls through to the normal lookup like any other code.
    if (m_diversos && texto == QLatin1String("999999") && m_cfg.diversos) {
        Result<std::optional<Produto>> d = m_catalogo.porCodigo(kDiversos);
        if (!d) {
            erroBanco(p, d.error());
            return p;
        }
        if (!d->has_value()) {
            // No catalogue row: a bare DIVERSOS item whose price must be typed, so the road holds
            // only the unit price.
            m_c.nome = QStringLiteral("DIVERSOS");
            m_nomeBase = m_c.nome;
            m_produto = kDiversos;
            m_temProduto = true;
            m_custo = 0;
            m_taxa.clear();
            m_unidade.clear();
            m_precoDigitado = true;
            m_c.unitarioTravado = false;
            if (quantidade() == 0)
                mostrarQuantidade(1);
            m_roteiro = {Campo::Unitario};
            p.foco = Campo::Unitario;
            return p;
        }
    }

    // The factor field is shown per setting on every lookup; sairFator hides it again once used.
    m_c.fatorVisivel = m_cfg.informarFator;

    bool tratado = false;
    // The label path decides whether it handled the text. A label that is not a weighed product
    // goes on to the normal lookup with the same text.
    Passo etiqueta = lookupEtiqueta(texto, tratado);
    if (tratado)
        return etiqueta;
    return lookupNormal(texto);
}

Passo EntradaItem::lookupEtiqueta(const QString &texto, bool &tratado)
{
    Passo p;
    // Text that does not read as a scale label gives none, and the normal lookup runs.
    const std::optional<EtiquetaBalanca> e = lerEtiqueta(texto, m_cfg.modeloEan13);
    if (!e)
        return p;
    m_precoDigitado = m_informarValor;
    Result<std::optional<Produto>> r = m_catalogo.porBarra(e->codigoBusca);
    if (!r) {
        tratado = true;
        erroBanco(p, r.error());
        return p;
    }
    // A missing product, or one not flagged as weighed, is left to the normal lookup.
    if (!r->has_value() || !(*r)->balanca)
        return p; // the normal lookup follows
    tratado = true;
    const Produto &prod = **r;
    if (prod.inativo) {
        m_c.nome = QStringLiteral("Produto não encontrado");
        bloquear();
        m_c.produto.clear();
        p.foco = Campo::Produto;
        return p;
    }
    if (!conferirCombustivel(p, prod))
        return p;

    // Unlike lookupNormal, the label path takes any positive promotional price without looking at
    // precoDescontoNulo.
    const double preco = prod.precoDesconto > 0 ? prod.precoDesconto : prod.preco(precoCusto);
    m_etiqueta = true;
    m_etiquetaComPreco = e->precoNoCodigo;
    assumirProduto(prod);
    m_unidade = QStringLiteral("kg");
    mostrarUnitario(preco);
    // Price in the code: the quantity is derived as value / price per kg, e.g. 12,50 at 5,00 gives
    // 2,5 kg. The subtotal still shows 12,50.
    if (e->precoNoCodigo) {
        m_valorEtiqueta = e->valor;
        // A zero price leaves quantity 0, so adicionarProduto will not add the item and sends
        // focus to the quantity.
        if (preco == 0) {
            p.avisos << aviso(QStringLiteral("Informe o Preço do Produto no Vevizeruda!"), Icon::Warning);
            mostrarQuantidade(0);
        } else {
            mostrarQuantidade(ui::Arredondar(e->valor / preco, 3));
        }
    } else {
        mostrarQuantidade(e->peso);
    }
    atualizarSubtotal();
    montarListaPreco(prod.codigo, p);
    // The price is locked unless it must be typed (Informar_Valor or a Diversos sale).
    m_c.unitarioTravado = !m_precoDigitado;
    m_roteiro.clear();
    // With Parar_Quantidade "N" the label's quantity is not asked again; any other value routes
    // through the quantity field. The unit price always comes last.
    if (m_cfg.pararN()) {
        if (m_c.fatorVisivel)
            m_roteiro.push_back(Campo::Fator);
        if (m_c.observacaoVisivel)
            m_roteiro.push_back(Campo::Observacao);
    } else {
        m_roteiro.push_back(Campo::Quantidade);
    }
    m_roteiro.push_back(Campo::Unitario);
    Passo s = seguir();
    // Warnings from this step come before those raised while moving on.
    s.avisos = p.avisos + s.avisos;
    return s;
}

void EntradaItem::assumirProduto(const Produto &prod)
{
    m_produto = prod.codigo;
    m_temProduto = true;
    m_custo = prod.precoCusto;
    m_taxa = prod.taxa;
    // Products flagged as weighed are always sold in kg, whatever unit they store.
    m_unidade = prod.balanca ? QStringLiteral("kg") : prod.unidade;
    m_c.produto = QString::number(prod.codigo);
    m_c.nome = prod.nome;
    m_nomeBase = prod.nome;
    // The colour and size block appears only when at least one of the two is set.
    m_c.cor = prod.cor.isEmpty() && prod.tamanho.isEmpty()
        ? QString()
        : QStringLiteral("Cor: ") + prod.cor + QLatin1Char('\n') + QStringLiteral("Tam: ") + prod.tamanho;
    m_c.observacao = prod.observacao;
    // The observation field opens when observations are used and the product has one, or when the
    // setting says always show it.
    m_c.observacaoVisivel = m_cfg.usarObservacao && (!prod.observacao.trimmed().isEmpty() || m_cfg.observacaoSempre);
}

bool EntradaItem::conferirCombustivel(Passo &p, const Produto &prod)
{
    // In fuel-station mode a fuel product refuses a sale holding any other product, and any other
    // product refuses a sale holding fuel. A database error also refuses.
    if (!m_cfg.postoCombustivel)
        return true;
    Result<bool> conflito = prod.combustivel ? m_tabela.temOutroProduto(prod.codigo) : m_tabela.temCombustivel();
    if (!conflito) {
        erroBanco(p, conflito.error());
        return false;
    }
    if (!*conflito)
        return true;
    p.avisos << aviso(prod.combustivel ? QStringLiteral("Vender este produto separadamente !")
                                       : QStringLiteral("Vender separado pois há um combustível na venda !"),
                      Icon::Warning);
    m_c.produto.clear();
    p.foco = Campo::Produto;
    return false;
}

void EntradaItem::montarListaPreco(qint64 produto, Passo &p)
{
    // Row 0 is always the normal price at the current unit price, tagged kPrecoNormal;
    // escolherPreco never queries it.
    m_c.listaPreco.clear();
    m_c.listaPrecoTextos.clear();
    const QString normal = ui::Formatar_Numero(unitario(), m_cfg.casasValor);
    m_c.listaPreco.append(LinhaPreco{kPrecoNormal, QStringLiteral("Preço Normal"), unitario()});
    m_c.listaPrecoTextos << QStringLiteral("Preço Normal").leftJustified(20) + normal.rightJustified(10);
    // On a database error only the normal row remains, and the warning is returned with the step.
    Result<QList<LinhaPreco>> listas = m_catalogo.listasPreco(produto);
    if (!listas) {
        p.avisos << aviso(listas.error().message, Icon::Critical);
        return;
    }
    for (const LinhaPreco &l : *listas) {
        m_c.listaPreco.append(l);
        // Descriptions are cut to 20 characters, so every text row is 30 columns: 20 of name, 10
        // of price.
        m_c.listaPrecoTextos << l.descricao.left(20).leftJustified(20)
                + ui::Formatar_Numero(l.valor, m_cfg.casasValor).rightJustified(10);
    }
    // The list takes focus only when the product has at least one alternative price.
    m_c.listaPrecoMarcada = m_c.listaPreco.size() > 1;
}

Passo EntradaItem::lookupNormal(const QString &texto)
{
    Passo p;
    // A leading '0' searches bar codes only, since read as a number "0123" would match product
    // code 123.
    const bool somenteBarra =
        texto.startsWith(QLatin1Char('0')) || (!m_cfg.usarAsterisco && texto.startsWith(QLatin1Char('*')));
    Result<std::optional<Produto>> r = m_catalogo.procurar(texto, somenteBarra);
    if (!r) {
        erroBanco(p, r.error());
        return p;
    }
    std::optional<Produto> achado = *r;
    // Only when nothing matched: the configured specific bar-code layout may yield an internal
    // code to look up.
    if (!achado && m_cfg.codBarrasEspecifico) {
        if (const std::optional<qint64> interno = codigoEspecifico(
                texto, m_cfg.especificoTamanho, m_cfg.especificoInicio, m_cfg.especificoTamanhoCodigo)) {
            Result<std::optional<Produto>> e = m_catalogo.porCodigo(*interno);
            if (!e) {
                erroBanco(p, e.error());
                return p;
            }
            achado = *e;
        }
    }
    if (!achado) {
        naoEncontrado(p, texto);
        return p;
    }
    const Produto &prod = *achado;
    if (prod.inativo) {
        m_c.nome = QStringLiteral("Produto Inativo");
        bloquear();
        m_c.produto.clear();
        p.foco = Campo::Produto;
        return p;
    }
    // The price is typed if the product demands it or Informar_Valor is on.
    m_precoDigitado = prod.informarPreco || m_informarValor;
    if (!conferirCombustivel(p, prod))
        return p;
    assumirProduto(prod);

    double preco = 0;
    // A percentage product is priced from the current sale total, e.g. 10 % of 200,00 gives 20,00.
    // A zero total is refused, and so is a second line of the same product.
    if (prod.precoPorcentagem > 0) {
        preco = ui::Arredondar(m_total * prod.precoPorcentagem / 100.0, 2);
        if (preco == 0) {
            p.avisos << aviso(
                QStringLiteral("Este produto não pode ser inserido com o Total de Venda igual a ZERO !!!"),
                Icon::Warning);
            limparCampos();
            p.foco = Campo::Produto;
            return p;
        }
        Result<int> vezes = m_tabela.linhasVivasDoProduto(prod.codigo);
        if (!vezes) {
            erroBanco(p, vezes.error());
            return p;
        }
        if (*vezes > 0) {
            p.avisos << aviso(QStringLiteral("Este produto já foi inserido na venda !!!"), Icon::Warning);
            limparCampos();
            p.foco = Campo::Produto;
            return p;
        }
    } else {
        // The promotional price applies only when it is set and positive; otherwise the price is
        // the normal one, or the cost in price-at-cost mode.
        preco = (!prod.precoDescontoNulo && prod.precoDesconto > 0) ? prod.precoDesconto : prod.preco(precoCusto);
    }
    mostrarUnitario(preco);
    // Built after the unit price is shown, so the normal row carries the price just chosen.
    montarListaPreco(prod.codigo, p);
    if (quantidade() == 0)
        mostrarQuantidade(1);

    if (prod.pesadoCaixa && m_cfg.balancaCaixa) {
        m_unidade = QStringLiteral("kg");
        // The scale is read only while the quantity is still 1, so "2*123" keeps the typed 2 and
        // skips the scale.
        if (quantidade() == 1 && m_s.balanca) {
            const LeituraBalanca l = m_s.balanca->ler();
            if (!l.ok) {
                if (!l.nome.isEmpty())
                    m_c.nome = l.nome;
                p.avisos << aviso(l.mensagem, Icon::Warning, l.titulo.isEmpty() ? kProductName : l.titulo);
                // A failed reading leaves quantity 0 and blocks, so nothing can be added until the
                // operator unblocks and rescans.
                mostrarQuantidade(0);
                bloquear();
                m_c.produto.clear();
                m_temProduto = false;
                p.foco = Campo::Produto;
                return p;
            }
            mostrarQuantidade(l.quantidade);
        }
    }
    atualizarSubtotal();
    decidirRoteiro();

    Passo s;
    if (!m_precoDigitado && !m_c.fatorVisivel && !m_cfg.pararS()) {
        // The quantity is not asked: its check runs now.
        if (!conferirEstoque(s)) {
            s.avisos = p.avisos + s.avisos;
            return s;
        }
    }
    Passo seguinte = seguir();
    // Warnings keep the order they arose in: lookup, stock check, then whatever seguir added.
    seguinte.avisos = p.avisos + s.avisos + seguinte.avisos;
    return seguinte;
}

void EntradaItem::decidirRoteiro()
{
    m_roteiro.clear();
    // Automatic means the catalogue price stands: the unit price is locked and, without
    // Parar_Quantidade "S", the road is just the unit price, so seguir adds the item at once.
    const bool automatico = !m_informarValor && !m_precoDigitado;
    m_c.unitarioTravado = automatico;
    if (m_c.fatorVisivel) {
        m_roteiro.push_back(Campo::Fator);
        if (m_c.observacaoVisivel)
            m_roteiro.push_back(Campo::Observacao);
        // With the factor shown, a Parar_Quantidade other than "S" or "N" still asks for the
        // quantity.
        if (!m_cfg.pararN())
            m_roteiro.push_back(Campo::Quantidade);
    } else if (automatico) {
        if (m_c.observacaoVisivel)
            m_roteiro.push_back(Campo::Observacao);
        if (m_cfg.pararS())
            m_roteiro.push_back(Campo::Quantidade);
    } else {
        if (m_c.observacaoVisivel)
            m_roteiro.push_back(Campo::Observacao);
        if (!m_cfg.pararN())
            m_roteiro.push_back(Campo::Quantidade);
    }
    // The unit price always closes the road; seguir never pops it.
    m_roteiro.push_back(Campo::Unitario);
}

// The next field of the item's road; a locked unit price adds the item.
Passo EntradaItem::seguir()
{
    Passo p;
    if (m_roteiro.empty()) {
        // With an empty road, focus goes to the unit price if a product is held, else back to the
        // product field.
        p.foco = m_temProduto ? Campo::Unitario : Campo::Produto;
        return p;
    }
    const Campo proximo = m_roteiro.front();
    // Only the other fields are popped here; Unitario stays at the front, so escolherPreco can
    // tell that the road has reached the price.
    if (proximo != Campo::Unitario) {
        m_roteiro.pop_front();
        p.foco = proximo;
        return p;
    }
    // A marked price list is offered before the unit price.
    if (m_c.listaPrecoMarcada) {
        p.foco = Campo::ListaPreco;
        return p;
    }
    // With Digitar_Total on, even a locked price goes to the price field, so the total can be
    // typed next.
    if (m_c.unitarioTravado && !m_cfg.digitarTotal) {
        if (unitario() == 0) {
            // Nothing to add: the operator sees why in the price field.
            p.foco = Campo::Unitario;
            return p;
        }
        return adicionarProduto();
    }
    p.foco = Campo::Unitario;
    return p;
}

// --- the other fields ----------------------------------------------------

Passo EntradaItem::sairVendedor()
{
    Passo p;
    const QString texto = m_c.vendedor.trimmed();
    if (texto.isEmpty())
        return p;
    Result<std::optional<Vendedor>> v = m_catalogo.vendedor(texto);
    if (!v) {
        p.avisos << aviso(v.error().message, Icon::Critical);
        p.foco = Campo::Vendedor;
        return p;
    }
    if (!v->has_value()) {
        p.avisos << aviso(QStringLiteral("Usuário não cadastrado!"), Icon::Warning);
        m_c.vendedor.clear();
        m_c.vendedorNome.clear();
        p.foco = Campo::Vendedor;
        return p;
    }
    // On success the field is rewritten to the seller's numeric code, so a badge bar code is
    // replaced by the code.
    m_c.vendedor = QString::number((*v)->codigo);
    m_c.vendedorNome = (*v)->abreviacao;
    p.foco = Campo::Produto;
    return p;
}

Passo EntradaItem::entrarQuantidade()
{
    Passo p;
    // Only warns; focus and the road are left to sairQuantidade.
    if (m_temProduto && m_c.unitarioTravado && unitario() == 0)
        p.avisos << aviso(QStringLiteral("Produto sem preço !!!"), Icon::Warning, QStringLiteral("Aviso"));
    return p;
}

bool EntradaItem::conferirEstoque(Passo &p)
{
    // Stock is checked only when both Vender_Sem_Estoque and Roteador are "N" and a product is
    // held.
    if (!m_cfg.venderSemEstoqueNao || !m_cfg.roteadorNao || !m_temProduto)
        return true;
    Result<std::optional<Estoque>> e = m_catalogo.estoque(m_produto, m_tabela.nome());
    if (!e) {
        erroBanco(p, e.error());
        return false;
    }
    // A product without a stock row is not checked.
    if (!e->has_value() || quantidade() <= (*e)->disponivel())
        return true;
    // Example: stock 10 with 8 already in live rows leaves 2; asking for 3 warns with 2 and clears
    // the item.
    p.avisos << aviso(QStringLiteral("Não há quantidade suficiente no estoque ( ")
                          + ui::Formatar_Numero((*e)->disponivel(), m_cfg.casasQtde)
                          + QStringLiteral(" ) para realizar esta venda"),
                      Icon::Warning);
    limparCampos();
    p.foco = Campo::Produto;
    return false;
}

Passo EntradaItem::sairQuantidade()
{
    Passo p;
    double q = quantidade();
    // Any quantity above 10000 falls back to 1.
    if (q > 10000)
        q = 1;
    // With 0 quantity places the quantity is rounded, e.g. 2,6 becomes 3.
    if (m_cfg.casasQtde == 0)
        q = ui::Arredondar(q, 0);
    mostrarQuantidade(q);
    atualizarSubtotal();
    if (!conferirEstoque(p))
        return p;
    // The quantity step is consumed here, and a held product always gets the unit price back as
    // its next step.
    if (!m_roteiro.empty() && m_roteiro.front() == Campo::Quantidade)
        m_roteiro.pop_front();
    if (m_roteiro.empty() && m_temProduto)
        m_roteiro.push_back(Campo::Unitario);
    Passo s = seguir();
    s.avisos = p.avisos + s.avisos;
    return s;
}

Passo EntradaItem::sairFator()
{
    double f = ui::Valor_Numerico(m_c.fator);
    // A zero or unreadable factor counts as 1.
    if (f == 0)
        f = 1;
    m_c.fator = ui::Formatar_Numero(f, 2);
    // Hidden before moving on, since adicionarProduto sends focus back to the factor while it is
    // visible.
    m_c.fatorVisivel = false;
    mostrarUnitario(precoComFator(unitario(), f, m_cfg.casasValor));
    // The name gains the factor, e.g. "NAME (2,00)"; m_nomeBase keeps the plain name for later
    // changes.
    if (f != 1)
        m_c.nome = m_nomeBase + QStringLiteral(" (") + m_c.fator + QStringLiteral(")    ");
    atualizarSubtotal();
    return seguir();
}

Passo EntradaItem::sairObservacao()
{
    m_c.observacao = m_c.observacao.toUpper();
    m_c.observacaoVisivel = false;
    if (!m_roteiro.empty() && m_roteiro.front() == Campo::Observacao)
        m_roteiro.pop_front();
    return seguir();
}

Passo EntradaItem::codigoObservacao(const QString &codigo)
{
    Passo p;
    // A code that is not numeric is not looked up, and is reported as not found.
    const std::optional<qint64> n = codigoNumerico(codigo.trimmed());
    Result<std::optional<Produto>> r = n ? m_catalogo.porCodigo(*n) : Result<std::optional<Produto>>(std::nullopt);
    if (!r) {
        p.avisos << aviso(r.error().message, Icon::Critical);
        return p;
    }
    if (!r->has_value()) {
        p.avisos << aviso(QStringLiteral("Produto não encontrado !"), Icon::Warning);
        return p;
    }
    m_c.observacao += (*r)->nome + QStringLiteral("\r\n");
    // The coded product's sale price acts as a minimum. With unit 3,00 and minimum 5,00: quantity
    // 1 (subtotal 3,00) raises the unit to 5,00, while quantity 2 (subtotal 6,00) leaves it as it
    // is.
    const double minimo = (*r)->precoProduto;
    if (ui::Valor_Numerico(m_c.subtotal) < minimo) {
        mostrarUnitario(minimo);
        atualizarSubtotal();
    }
    return p;
}

Passo EntradaItem::entrarUnitario()
{
    Passo p;
    if (m_c.listaPrecoMarcada)
        p.foco = Campo::ListaPreco;
    return p;
}

Passo EntradaItem::escolherPreco(int linha)
{
    // The mark is always cleared, so cancelling or picking row 0 keeps the current price and does
    // not offer the list again.
    m_c.listaPrecoMarcada = false;
    if (linha > 0 && linha < m_c.listaPreco.size()) {
        const LinhaPreco &l = m_c.listaPreco.at(linha);
        // The price is read again from the list rather than taken from the displayed row; if the
        // list has none, the unit price stays as it was.
        Result<std::optional<double>> v = m_catalogo.precoNaLista(m_produto, l.lista);
        if (!v) {
            Passo p;
            p.avisos << aviso(v.error().message, Icon::Critical);
            p.foco = Campo::Unitario;
            return p;
        }
        if (v->has_value()) {
            mostrarUnitario(**v);
            m_listaEscolhida = l.lista;
            atualizarSubtotal();
        }
    }
    Passo p;
    p.foco = Campo::Unitario;
    // A locked price picked from the list adds the item at once, provided the road has reached the
    // unit price.
    if (m_c.unitarioTravado && !m_cfg.digitarTotal && unitario() > 0 && !m_roteiro.empty()
        && m_roteiro.front() == Campo::Unitario)
        return seguir();
    return p;
}

Passo EntradaItem::sairUnitario()
{
    Passo p;
    if (m_c.listaPrecoMarcada) {
        p.foco = Campo::ListaPreco;
        return p;
    }
    const double v = unitario();
    // Prices above 999.999,99 are refused and the field is reset to 0.
    if (v > 999999.99) {
        p.avisos << aviso(QStringLiteral("O valor unitário não pode ser maior que R$ 999.999,99!"), Icon::Warning);
        mostrarUnitario(0);
        atualizarSubtotal();
        p.foco = Campo::Unitario;
        return p;
    }
    mostrarUnitario(v);
    atualizarSubtotal();
    if (v == 0) {
        p.foco = Campo::Unitario;
        return p;
    }
    // With Digitar_Total on, the total is typed next and the quantity is derived from it.
    if (m_cfg.digitarTotal) {
        p.foco = Campo::Subtotal;
        return p;
    }
    return adicionarProduto();
}

Passo EntradaItem::sairSubtotal()
{
    Passo p;
    const double total = ui::Valor_Numerico(m_c.subtotal);
    const double unit = unitario();
    // Focus goes to whichever of price or total is still missing; the price is checked first.
    if (unit <= 0 || total <= 0) {
        p.foco = unit <= 0 ? Campo::Unitario : Campo::Subtotal;
        return p;
    }
    const double q = quantidadePorTotal(total, unit, m_cfg.casasQtde);
    // The derived quantity is shown with 3 places regardless of Casas_Decimais_Qtde.
    m_c.quantidade = ui::Formatar_Numero(q, 3);
    atualizarSubtotal();
    return adicionarProduto();
}

// --- the sale ------------------------------------------------------------

Passo EntradaItem::diversos()
{
    Passo p;
    if (!m_cfg.diversos)
        return p;
    // Both flags are restored by adicionarProduto after the item is added, and by novaVenda.
    m_diversos = true;
    m_informarValor = true;
    m_c.produto = QString::number(kDiversos);
    return sairProduto();
}

// Errors are ignored. The sale stops counting as in progress only when no live item remains and no
// coupon text has been built.
void EntradaItem::desfazerItem(int item)
{
    (void)m_tabela.apagarItem(item);
    (void)atualizarTotal();
    if (m_s.sessao && m_itensVivos == 0 && m_c.cupom.isEmpty())
        m_s.sessao->vendaEmAndamento = false;
}

Passo EntradaItem::adicionarImportado(const ItemTexto &item)
{
    limparCampos();
    m_produto = item.produto;
    m_temProduto = true;
    m_c.nome = item.nome;
    m_unidade = item.unidade;
    m_taxa = item.taxa;
    // The exact values bypass the rounding of the displayed text when the line is written.
    m_qtdeExata = item.quantidade;
    m_unitarioExato = item.unitario;
    mostrarQuantidade(item.quantidade);
    mostrarUnitario(item.unitario);
    Passo p = adicionarProduto();
    if (!p.adicionado)
        limparCampos();
    return p;
}

Passo EntradaItem::adicionarDocumento(const ItemDocumento &item)
{
    limparCampos();
    m_produto = item.produto.codigo;
    m_temProduto = true;
    m_c.nome = item.nome;
    m_unidade = item.produto.unidade;
    m_taxa = item.produto.taxa;
    m_custo = item.produto.precoCusto;
    m_c.fator = ui::Formatar_Numero(item.fator, 2);
    m_c.observacao = item.observacao;
    m_qtdeExata = item.quantidade;
    m_unitarioExato = item.unitario;
    mostrarQuantidade(item.quantidade);
    mostrarUnitario(item.unitario);
    // The item's service number is used only for this line and is restored if the item is not
    // added.
    const qint64 atendimentoAntes = atendimento;
    if (item.atendimento > 0)
        atendimento = item.atendimento;
    Passo p = adicionarProduto();
    if (!p.adicionado) {
        atendimento = atendimentoAntes;
        limparCampos();
    }
    return p;
}

// Returns the message for the first offending item; an empty string means every item is
// acceptable.
QString EntradaItem::recusaImportacao(const QList<ItemTexto> &itens) const
{
    for (const ItemTexto &i : itens) {
        if (!unidadeFracionaria(i.unidade, m_cfg.unidadesFracionarias) && temFracao(i.quantidade))
            return QStringLiteral("O produto %1 (registro %2) só aceita quantidade inteira.")
                .arg(i.produto)
                .arg(i.registro);
        if (i.unitario == 0)
            return QStringLiteral("O produto %1 (registro %2) está sem preço.").arg(i.produto).arg(i.registro);
    }
    return {};
}

Passo EntradaItem::adicionarProduto()
{
    Passo p;
    // Checks run in order: product, visible factor, price, quantity, then whole quantities for
    // units that are not fractional.
    const double q = m_qtdeExata.value_or(quantidade());
    const double v = m_unitarioExato.value_or(unitario());
    if (!m_temProduto) {
        p.foco = Campo::Produto;
        return p;
    }
    if (m_c.fatorVisivel) {
        p.foco = Campo::Fator;
        return p;
    }
    if (v == 0) {
        p.foco = Campo::Unitario;
        return p;
    }
    if (q == 0) {
        p.foco = Campo::Quantidade;
        return p;
    }
    const QString unidade = m_unidade.isEmpty() ? QString() : m_unidade;
    if (!unidadeFracionaria(unidade, m_cfg.unidadesFracionarias) && temFracao(q)) {
        p.avisos << aviso(QStringLiteral("Este Produto só aceita quantidade inteira !!!"), Icon::Warning);
        p.foco = Campo::Quantidade;
        return p;
    }

    // Empty coupon text marks the first item. The sale table is cleared of leftover rows before
    // the first insert.
    const bool primeiro = m_c.cupom.isEmpty();
    if (primeiro) {
        if (Status s = m_tabela.limpar(); !s) {
            erroBanco(p, s.error());
            return p;
        }
    }
    if (m_s.sessao)
        m_s.sessao->vendaEmAndamento = true;

    const bool trunc = truncar();
    const double total =
        (m_etiqueta && m_etiquetaComPreco) ? m_valorEtiqueta : totalItem(q, v, trunc, m_cfg.casasValor);
    const QString taxa = taxaParaModelo(m_cfg.modeloFiscal, m_taxa);
    double fator = ui::Valor_Numerico(m_c.fator);
    if (fator == 0)
        fator = 1;
    const QString nome = m_c.nome.trimmed();

    LinhaVenda l;
    l.produto = m_produto;
    l.nome = ui::Trocar_Apostrofo(nome);
    l.quantidade = q;
    l.unitario = v;
    l.total = total;
    l.precoCusto = m_custo;
    l.unidade = unidade;
    l.taxa = taxa;
    l.atendimento = atendimento;
    l.vendedor = qint64(ui::Valor_Numerico(m_c.vendedor));
    l.observacao = ui::Trocar_Apostrofo(m_c.observacao);
    if (cliente > 0)
        l.cliente = cliente;
    l.listaPreco = m_listaEscolhida;
    l.fator = fator;
    // The cash-discount price is stored with every line from the Desconto_A_Vista percent.
    l.precoDesconto = precoComDesconto(v, m_cfg.descontoAVista, m_cfg.casasValor);
    if (Status s = m_tabela.inserir(l); !s) {
        // Only a failing first insert turns the in-progress flag back off.
        if (m_s.sessao && primeiro)
            m_s.sessao->vendaEmAndamento = false;
        erroBanco(p, s.error());
        return p;
    }
    Result<TotaisVenda> t = m_tabela.totais();
    if (!t) {
        erroBanco(p, t.error());
        return p;
    }
    // The highest item number after the insert is taken as this line's number; the fiscal item,
    // the coupon text and any undo use it.
    const int item = t->maiorItem;
    mostrarTotal(*t);

    // The fiscal coupon opens with the first item; a refusal leaves no row.
    if (primeiro && fiscalDurante()) {
        const fiscal::FiscalResult aberto = m_s.fiscal->abrirCupomVenda();
        if (!aberto.ok()) {
            desfazerItem(item);
            if (!aberto.shown)
                p.avisos << aviso(aberto.text.isEmpty() ? QStringLiteral("A impressora fiscal não abriu o cupom.")
                                                        : aberto.text,
                                  Icon::Critical);
            p.foco = Campo::Produto;
            return p;
        }
        // Some printer models need a pause after opening before the first item is sent.
        if (const int pausa = fiscal::capabilitiesOf(m_cfg.modeloFiscal).pauseAfterOpeningMs; pausa > 0 && m_s.waiter)
            m_s.waiter->waitMs(pausa);
    }
    if (primeiro) {
        // Built once per sale. An empty heading still gets one blank line, so the coupon text is
        // no longer empty and later items are not taken for the first.
        m_c.cupom = m_s.textoCupom ? m_s.textoCupom->cabecalho(consumidor) : QStringList();
        if (m_c.cupom.isEmpty())
            m_c.cupom << QString();
        if (ticketDurante()) {
            // A 2-second wait comes before the heading goes to the ticket printer.
            if (m_s.waiter)
                m_s.waiter->waitSeconds(2);
            if (m_s.imprimirTicket)
                if (Status s = m_s.imprimirTicket(m_c.cupom); !s)
                    p.avisos << aviso(s.message(), Icon::Critical);
        }
    }

    if (fiscalDurante()) {
        fiscal::FiscalItem fi;
        fi.code = QString::number(m_produto);
        fi.description = ui::semControle(nome);
        fi.quantity = q;
        fi.unitPrice = trunc ? ui::Truncar(v, 2) : v;
        fi.tax = taxa;
        fi.unit = unidade;
        fi.total = total;
        fi.item = item;
        const fiscal::FiscalResult vendido = m_s.fiscal->Vende_Item(fi, fiscal::Phase::DuringSale);
        if (!vendido.ok()) {
            // A refused item has its row removed, and the total is recomputed.
            desfazerItem(item);
            p.avisos << aviso(vendido.text.isEmpty() ? QStringLiteral("A impressora fiscal recusou o item.")
                                                     : vendido.text,
                              Icon::Critical);
            m_c.produto.clear();
            p.foco = Campo::Produto;
            return p;
        }
    }

    const QStringList linhas =
        m_s.textoCupom ? m_s.textoCupom->item(item, m_produto, nome, v, q, m_c.observacao) : QStringList();
    m_c.cupom << linhas;
    // Ticket item lines print only when no table is open; the heading above prints regardless.
    if (ticketDurante() && mesa.isEmpty() && m_s.imprimirTicket)
        if (Status s = m_s.imprimirTicket(linhas); !s)
            p.avisos << aviso(s.message(), Icon::Critical);

    ++m_contador;
    // The counter is shown with 3 digits, e.g. 7 becomes "007".
    m_c.itens = QStringLiteral("%1").arg(m_contador, 3, 10, QLatin1Char('0'));
    if (m_diversos) {
        m_diversos = false;
        m_informarValor = m_cfg.informarValor;
    }
    limparCampos();
    p.adicionado = true;
    p.foco = Campo::Produto;
    return p;
}

Status EntradaItem::acrescentarRecuperados(const QList<LinhaVenda> &linhas)
{
    // With no lines, only the total is refreshed, and the sale is not marked in progress.
    if (linhas.isEmpty())
        return atualizarTotal();
    if (m_c.cupom.isEmpty()) {
        m_c.cupom = m_s.textoCupom ? m_s.textoCupom->cabecalho(consumidor) : QStringList();
        if (m_c.cupom.isEmpty())
            m_c.cupom << QString();
    }
    for (const LinhaVenda &l : linhas) {
        if (m_s.textoCupom)
            m_c.cupom << m_s.textoCupom->item(l.item, l.produto, l.nome, l.unitario, l.quantidade, l.observacao);
        ++m_contador;
    }
    m_c.itens = QStringLiteral("%1").arg(m_contador, 3, 10, QLatin1Char('0'));
    if (m_s.sessao)
        m_s.sessao->vendaEmAndamento = true;
    return atualizarTotal();
}

Status EntradaItem::substituirPrecoCupom(qint64 produto, double unitario, double)
{
    if (Status s = m_tabela.substituirPreco(produto, unitario, truncar(), m_cfg.casasValor); !s)
        return s;
    // The item's second line: 38 columns "code(6) qty(9) unit(11) total(11)",
    // 42 and 48 "item(4) code(6) qty(9) unit(11) total(11)". Lines are found
    // by their code and quantity fields, so observation and cancellation
    // lines in between do not shift anything.
    const bool estreito = m_s.sessao && m_s.sessao->colunasCupom == 38;
    // Worked layout: for 38 columns, the code sits at 0, the quantity at 7 and 16 columns are
    // kept; for wider coupons they sit at 4, 10 and 19. The unit and total, 11 columns each, are
    // rewritten after them.
    const int posCodigo = estreito ? 0 : 4;
    const int posQtde = estreito ? 7 : 10;
    const int manter = posQtde + 9;
    int inicio = -1;
    // Only lines after the first heading line holding "ITEM-" are searched. Without such a line
    // the search starts past the end, and no text changes.
    for (int i = 1; i < m_c.cupom.size(); ++i) {
        if (m_c.cupom.at(i).contains(QLatin1String("ITEM-"), Qt::CaseInsensitive)) {
            inicio = i;
            break;
        }
    }
    const QString codigo = QString::number(produto);
    for (int i = inicio < 0 ? int(m_c.cupom.size()) : inicio + 1; i < m_c.cupom.size(); ++i) {
        const QString &linha = m_c.cupom.at(i);
        // A line must hold the kept columns plus 22, and its code field must equal the product
        // code exactly.
        if (linha.size() < manter + 22 || linha.mid(posCodigo, 6).trimmed() != codigo)
            continue;
        const QString qtde = linha.mid(posQtde, 9).trimmed();
        if (!ui::isNumeric(qtde))
            continue;
        const double total = totalItem(ui::Valor_Numerico(qtde), unitario, truncar(), m_cfg.casasValor);
        m_c.cupom[i] = linha.left(manter) + ui::Formatar_Numero(unitario, m_cfg.casasValor).rightJustified(11)
            + ui::Formatar_Numero(total, m_cfg.casasValor).rightJustified(11);
    }
    // Item 0 cancels nothing and only refreshes the total.
    return recalcularValor(0);
}

void EntradaItem::refazerTituloCupom()
{
    // Only the first line after the heading's first line that holds "A VISTA" is rewritten.
    for (int i = 1; i < m_c.cupom.size(); ++i) {
        QString &linha = m_c.cupom[i];
        if (!linha.contains(QLatin1String("A VISTA"), Qt::CaseInsensitive))
            continue;
        linha.replace(QLatin1String("-A VISTA"), QLatin1String("UNITARIO"), Qt::CaseInsensitive);
        linha.replace(QLatin1String("A PRAZO"), QLatin1String("--TOTAL"), Qt::CaseInsensitive);
        return;
    }
}

Status EntradaItem::recalcularValor(int item)
{
    // Cancelling an item also forgets any fuel sale recorded against that item number.
    if (item > 0) {
        if (Status s = m_tabela.cancelarItem(item); !s)
            return s;
        abastecimentos.removeIf([item](const AbastecimentoVendido &a) { return a.item == item; });
    }
    return atualizarTotal();
}

Passo EntradaItem::adicionarAbastecimento(const AbastecimentoVendido &a, double litros, double valor)
{
    // The fuel sale forces truncated totals and a typed price, then puts both back as they were.
    const bool informar = m_informarValor;
    const bool truncando = m_s.sessao && m_s.sessao->truncarTotais;
    if (m_s.sessao)
        m_s.sessao->truncarTotais = true;
    m_informarValor = true;

    m_c.produto = QString::number(a.produto);
    Passo p = sairProduto();
    // Proceeds only if the lookup really took the pump's product; a refused or missing product
    // adds nothing.
    if (m_temProduto && m_produto == a.produto) {
        m_precoDigitado = true;
        // The unit price comes from money over litres, e.g. 50,00 / 8,333 gives 6,00024. A zero
        // litre count leaves the displayed price as it is.
        const double unitario = litros > 0 ? ui::Arredondar(valor / litros, 5) : 0;
        m_c.quantidade = ui::Formatar_Numero(litros, 3);
        if (unitario > 0)
            m_c.unitario = ui::Formatar_Numero(unitario, m_cfg.casasValor);
        m_c.subtotal = ui::Formatar_Numero(valor, 2);
        const int antes = m_contador;
        Passo adicionado = adicionarProduto();
        adicionado.avisos = p.avisos + adicionado.avisos;
        p = adicionado;
        if (p.adicionado && m_contador > antes) {
            Result<TotaisVenda> t = m_tabela.totais();
            AbastecimentoVendido vendido = a;
            // The item number is taken from the new totals, or 0 when they cannot be read.
            vendido.item = t ? t->maiorItem : 0;
            abastecimentos << vendido;
        }
    }

    m_informarValor = informar;
    if (m_s.sessao)
        m_s.sessao->truncarTotais = truncando;
    return p;
}

Passo EntradaItem::novaVenda()
{
    Passo p;
    if (Status s = m_tabela.limpar(); !s)
        p.avisos << aviso(s.message(), Icon::Critical);
    m_informarValor = m_cfg.informarValor;
    m_diversos = false;
    cliente = 0;
    precoCusto = false;
    mesa.clear();
    atendimento = 0;
    descontoPercentual = 0;
    consumidor = {};
    abastecimentos.clear();
    // A closed cash register is reported, and the caller gets caixaFechado; the reset still
    // completes.
    if (m_s.caixaAberto && !m_s.caixaAberto()) {
        p.avisos << aviso(QStringLiteral("O Caixa foi fechado. Impossível prosseguir !"), Icon::Critical);
        p.caixaFechado = true;
    }
    m_contador = 0;
    const QString nome = m_c.nome.toLower();
    const QString guardado = m_c.nome;
    limparCampos();
    // A change or voucher message in the name line survives the reset, so the operator still sees
    // it.
    if (nome.contains(QLatin1String("troco:")) || nome.contains(QLatin1String("contra vale:")))
        m_c.nome = guardado;
    m_c.vendedor = vendedorPadrao > 0 ? QString::number(vendedorPadrao) : QString();
    m_c.vendedorNome = vendedorPadrao > 0 ? vendedorPadraoNome : QString();
    m_c.subtotal = QStringLiteral("0,00");
    m_c.itens = QStringLiteral("000");
    m_c.cupom.clear();
    m_total = 0;
    m_itensVivos = 0;
    m_c.total = ui::Formatar_Numero(0.0, 2);
    desbloquear();
    if (m_s.sessao)
        m_s.sessao->vendaEmAndamento = false;
    p.foco = Campo::Produto;
    return p;
}

} // namespace pdv::sale
