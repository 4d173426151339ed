// The payment screen's figures: received and change, the value to pay, and
// the rules that run when the operator leaves a field.

#include "payment/pagamentomodelo.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "shell/permissions.h"

namespace pdv::payment {

namespace {

const QString kAviso = QStringLiteral("Aviso");

} // namespace

// The cash price applies unless the Vista control's tag holds "N", so an empty tag counts as
// applying.
bool PagamentoModelo::vistaAplica() const
{
    return tagDe(Controle::Vista) != QLatin1String("N");
}

// The percentage a discount stands for: the exact one when the field still
// shows the value it was derived from (the field rounds to two decimals,
// which must not move a discount typed in money).
double PagamentoModelo::pctDesconto() const
{
    const double mostrado = v(Controle::DescontoP);
    // A negative m_pctDescontoExato means no exact value is kept. For example, a discount of
    // 100,00 on 300,00 keeps 33.333…%, and the field shows 33,33. Using 33,33 would give 99,99, so
    // the exact value is used while the text still matches.
    if (m_pctDescontoExato >= 0 && percentual(m_pctDescontoExato) == texto(Controle::DescontoP).trimmed())
        return m_pctDescontoExato;
    return mostrado;
}

// The surcharge follows the same rule as pctDesconto: the exact percentage is used only while the
// field still shows its formatted text.
double PagamentoModelo::pctAcrescimo() const
{
    const double mostrado = v(Controle::AcrescimoP);
    if (m_pctAcrescimoExato >= 0 && percentual(m_pctAcrescimoExato) == texto(Controle::AcrescimoP).trimmed())
        return m_pctAcrescimoExato;
    return mostrado;
}

// Received is the sum of every payment field. Change is received minus TotalFinal, and it goes
// negative when the payment is short, which Concluir checks.
void PagamentoModelo::Total()
{
    double recebido = 0;
    for (Campo c : kCampos)
        recebido += v(controleDe(c));
    escrever(Controle::TotalRecebido, recebido);
    escrever(Controle::Troco, recebido - v(Controle::TotalFinal));
}

// The base is Vista when the cash price applies, otherwise Total. The discount and the surcharge
// both come from that base. For example, base 200, 5% discount, 2% surcharge and 3 of interest
// write 10,00, 4,00 and a final value of 197,00.
void PagamentoModelo::Total_Final()
{
    const bool vista = vistaAplica();
    const double base = vista ? v(Controle::Vista) : v(Controle::Total);
    // In cash mode the percentage is taken from DescVistaP rather than from pctDesconto.
    const double desconto = centavos(base * (vista ? v(Controle::DescVistaP) : pctDesconto()) / 100);
    const double acrescimo = centavos(base * pctAcrescimo() / 100);
    escrever(vista ? Controle::DescVistaR : Controle::DescontoR, desconto);
    escrever(Controle::AcrescimoR, acrescimo);
    escrever(Controle::TotalFinal, base + acrescimo + v(Controle::Juros) - desconto);
    // Recomputing the received amount last keeps the change in step with the new final value.
    Total();
}

// This recomputes from the money fields, not the percentages, so a discount typed in cents stays
// exact.
void PagamentoModelo::mudouDescontoAcrescimo()
{
    const double acrescimo = v(Controle::AcrescimoR);
    const double juros = v(Controle::Juros);
    const double aPagar = vistaAplica() ? v(Controle::Vista) + acrescimo + juros - v(Controle::DescVistaR)
                                        : v(Controle::Total) + acrescimo + juros - v(Controle::DescontoR);
    escrever(Controle::TotalFinal, aPagar);
    // SubTotalPrazo always uses Total and DescontoR, even while the cash price drives TotalFinal.
    escrever(Controle::SubTotalPrazo, v(Controle::Total) + acrescimo + juros - v(Controle::DescontoR));
    // In the a-prazo mode, with m_linhaAplicada above zero and cash already filled in, the cash
    // field follows the new amount to pay.
    if (m_cfg.usarPrecoAPrazo && m_linhaAplicada > 0 && !texto(Controle::Dinheiro).trimmed().isEmpty())
        escrever(Controle::Dinheiro, aPagar);
    Total();
}

// Passing a field as exceto gives what the other fields already cover, rounded to cents.
double PagamentoModelo::Valor_Pago(Campo exceto) const
{
    double soma = 0;
    for (Campo c : kCampos)
        if (c != exceto)
            soma += v(controleDe(c));
    return centavos(soma);
}

QString PagamentoModelo::Total_Venda(Campo c) const
{
    // What field c still has to cover. It never goes negative: a covered sale gives the literal
    // "0,00".
    const double falta = centavos(v(Controle::TotalFinal) - Valor_Pago(c));
    return falta > 0 ? dinheiro(falta) : QStringLiteral("0,00");
}

void PagamentoModelo::Puxar_Total(Campo c)
{
    const double aPagar = v(Controle::TotalFinal);
    const double outros = Valor_Pago(c);
    // For example, TotalFinal 150,00 with 50,00 in cheque writes 100,00 into cash. Other fields
    // above the total write "0,00".
    setText(controleDe(c), aPagar < outros ? QStringLiteral("0,00") : dinheiro(aPagar - outros));
}

void PagamentoModelo::igual(Campo c)
{
    // Crediário and read-only fields are never filled automatically.
    if (c != Campo::Crediario && !somenteLeitura(controleDe(c)))
        Puxar_Total(c);
}

void PagamentoModelo::manterFoco(Controle c)
{
    m_vista.focar(c);
}

// --- leaving the fields -------------------------------------------------

bool PagamentoModelo::sair(Controle c)
{
    // A nested call made while a handler runs returns true at once, without running any handler.
    // After the screen is closed, nothing runs.
    if (m_emSaida || m_encerrado)
        return true;
    m_emSaida = true;
    bool ok = true;
    switch (c) {
    case Controle::DescontoP:
        ok = sairDescontoP();
        break;
    case Controle::DescontoR:
        ok = sairDescontoR();
        break;
    case Controle::DescVistaR:
        ok = sairDescVistaR();
        break;
    case Controle::AcrescimoP:
        ok = sairAcrescimoP();
        break;
    case Controle::AcrescimoR:
        ok = sairAcrescimoR();
        break;
    case Controle::TotalFinal:
        ok = sairTotalFinal();
        break;
    default:
        // A control that is not a payment field matches no case and is accepted.
        for (Campo campo : kCampos)
            if (c == controleDe(campo))
                ok = sairPagamento(campo);
        break;
    }
    m_emSaida = false;
    return ok;
}

void PagamentoModelo::perdeuFoco(Controle c)
{
    // The client code and ID2 are handled here directly, outside sair's guard.
    if (c == Controle::CodCliente) {
        sairCodCliente();
        return;
    }
    if (c == Controle::ID2) {
        sairID2();
        return;
    }
    // This is read before sair, because sairDescontoP copies the accepted text into the tag, after
    // which the two would always match. The flag is set even when sair refused the value.
    const bool digitado = c == Controle::DescontoP && texto(c).trimmed() != tagDe(c);
    sair(c);
    if (digitado)
        m_descontoPDigitado = true;
}

bool PagamentoModelo::teclaDesconto()
{
    // Permission is asked while the pending flag is set. Once granted, the flag is cleared and
    // later keys pass without asking.
    if (!m_estado.senhaDescontoPendente)
        return true;
    if (!verificar(shell::operacao::PermitirDesconto))
        return false;
    m_estado.senhaDescontoPendente = false;
    return true;
}

bool PagamentoModelo::sairDescontoP()
{
    const QString t = texto(Controle::DescontoP).trimmed();
    // The tag holds the last accepted text, so leaving the field unedited recomputes nothing.
    if (t == tagDe(Controle::DescontoP))
        return true;
    const double pct = valorDe(t);
    // A typed percentage replaces any exact one derived from a money discount.
    m_pctDescontoExato = -1;
    // 100% and above are refused. The tag is cleared so the next exit checks again whatever is
    // then in the field.
    if (pct >= 100) {
        m_amb.prompter->warn(kDescontoMaior, kAviso);
        clear(Controle::DescontoP);
        setTag(Controle::DescontoP, QString());
        manterFoco(Controle::DescontoP);
        return false;
    }
    // Only one of the two fields drives the discount: the money field is zeroed, and Total_Final
    // writes it back from the percentage.
    if (pct > 0) {
        setText(Controle::DescontoP, dinheiro(pct));
        setText(Controle::DescontoR, QStringLiteral("0,00"));
    } else {
        clear(Controle::DescontoP);
    }
    setTag(Controle::DescontoP, texto(Controle::DescontoP));
    Total_Final();
    return true;
}

bool PagamentoModelo::sairDescontoR()
{
    // This is skipped while the field is read-only, which travarVista makes it when the cash price
    // applies.
    if (somenteLeitura(Controle::DescontoR))
        return true;
    const double valor = centavos(v(Controle::DescontoR));
    if (valor > 0) {
        setText(Controle::DescontoR, dinheiro(valor));
        setText(Controle::DescontoP, QStringLiteral("0,00"));
    } else {
        clear(Controle::DescontoR);
    }
    const double total = v(Controle::Total);
    // The value has already been reformatted before this check. A discount equal to or above Total
    // is refused.
    if (valor > 0 && valor >= total) {
        m_amb.prompter->warn(kDescontoMaior);
        setText(Controle::DescontoR, QStringLiteral("0,00"));
        manterFoco(Controle::DescontoR);
        return false;
    }
    if (total > 0) {
        // For example, 100,00 on 300,00 stores 33.333…%. The tag is updated only outside the
        // a-prazo mode, so in that mode a later exit from DescontoP treats the shown text as typed
        // unless it already matches. TotalFinal is not recomputed here.
        m_pctDescontoExato = valor * 100 / total;
        setText(Controle::DescontoP, percentual(m_pctDescontoExato));
        if (!m_cfg.usarPrecoAPrazo)
            setTag(Controle::DescontoP, texto(Controle::DescontoP));
    }
    return true;
}

bool PagamentoModelo::sairDescVistaR()
{
    if (somenteLeitura(Controle::DescVistaR))
        return true;
    // Unlike DescontoR, a zero value is written as "0,00" rather than cleared.
    const double valor = centavos(v(Controle::DescVistaR));
    setText(Controle::DescVistaR, dinheiro(valor));
    const double vista = v(Controle::Vista);
    if (valor > 0 && valor >= vista) {
        m_amb.prompter->warn(kDescontoMaior);
        setText(Controle::DescVistaR, QStringLiteral("0,00"));
        manterFoco(Controle::DescVistaR);
        return false;
    }
    if (vista > 0)
        setText(Controle::DescVistaP, percentual(valor * 100 / vista));
    // TotalFinal is rebuilt from the money fields, so the typed cash discount is kept to the cent.
    mudouDescontoAcrescimo();
    return true;
}

bool PagamentoModelo::sairAcrescimoP()
{
    const QString t = texto(Controle::AcrescimoP).trimmed();
    if (t == tagDe(Controle::AcrescimoP))
        return true;
    const double pct = valorDe(t);
    m_pctAcrescimoExato = -1;
    // Exactly 100% is allowed here, unlike the discount's limit.
    if (pct > 100) {
        m_amb.prompter->warn(kAcrescimoMaior);
        setText(Controle::AcrescimoP, QStringLiteral("0,00"));
        setTag(Controle::AcrescimoP, QString());
        manterFoco(Controle::AcrescimoP);
        return false;
    }
    if (pct > 0) {
        setText(Controle::AcrescimoP, dinheiro(pct));
        setText(Controle::AcrescimoR, QStringLiteral("0,00"));
    } else {
        clear(Controle::AcrescimoP);
    }
    setTag(Controle::AcrescimoP, texto(Controle::AcrescimoP));
    Total_Final();
    return true;
}

void PagamentoModelo::digitouAcrescimoP()
{
    // This check runs on the text as typed. It clears both surcharge fields and the exact
    // percentage.
    if (v(Controle::AcrescimoP) > 100) {
        m_amb.prompter->warn(kAcrescimoMaior, kAviso);
        clear(Controle::AcrescimoP);
        clear(Controle::AcrescimoR);
        m_pctAcrescimoExato = -1;
    }
}

bool PagamentoModelo::sairAcrescimoR()
{
    // The money surcharge has no upper limit. The tag is always updated, and TotalFinal is not
    // recomputed here.
    const double valor = centavos(v(Controle::AcrescimoR));
    if (valor > 0) {
        setText(Controle::AcrescimoR, dinheiro(valor));
        setText(Controle::AcrescimoP, QStringLiteral("0,00"));
    } else {
        clear(Controle::AcrescimoR);
    }
    const double total = v(Controle::Total);
    if (total > 0) {
        m_pctAcrescimoExato = valor * 100 / total;
        setText(Controle::AcrescimoP, percentual(m_pctAcrescimoExato));
        setTag(Controle::AcrescimoP, texto(Controle::AcrescimoP));
    }
    return true;
}

bool PagamentoModelo::sairTotalFinal()
{
    // This runs only after an edit. The flag is cleared first, so a refused value is not checked
    // again until the operator edits once more.
    if (somenteLeitura(Controle::TotalFinal) || !m_valorFinalEditado)
        return true;
    m_valorFinalEditado = false;
    Prompter &p = *m_amb.prompter;
    const double digitado = centavos(v(Controle::TotalFinal));
    setText(Controle::TotalFinal, dinheiro(digitado));
    const double total = v(Controle::Total);
    const double acrescimo = v(Controle::AcrescimoR);
    // A zero value is refused, and the field goes back to Total without the discount.
    if (digitado == 0) {
        p.warn(kInformeFinal, kAviso);
        escrever(Controle::TotalFinal, total);
        manterFoco(Controle::TotalFinal);
        return false;
    }
    // For example, Total 100,00 with a surcharge of 5,00 refuses 105,01 and restores 105,00 minus
    // the money discount.
    if (digitado > centavos(total + acrescimo)) {
        p.warn(kFinalIncorreto, kAviso);
        escrever(Controle::TotalFinal, total + acrescimo - v(Controle::DescontoR));
        manterFoco(Controle::TotalFinal);
        return false;
    }
    Controle alvo = Controle::DescontoR;
    // A lower value becomes a discount: Total 100,00, surcharge 5,00 and typed 90,00 give 15,00.
    // In the a-prazo mode the surcharge is left out, and with the cash price the difference is
    // taken from Vista into DescVistaR.
    double desconto = acrescimo + total - digitado;
    if (m_cfg.usarPrecoAPrazo) {
        if (vistaAplica()) {
            alvo = Controle::DescVistaR;
            desconto = v(Controle::Vista) - digitado;
        } else {
            desconto = total - digitado;
        }
    }
    // Typing a lower value to pay is a discount: it needs the same right as
    // typing the discount itself.
    if (m_estado.senhaDescontoPendente && centavos(desconto) > 0) {
        // When permission is refused, the previous final value is put back and the totals are
        // recomputed from the money fields.
        if (!verificar(shell::operacao::PermitirDesconto)) {
            setText(Controle::TotalFinal, m_valorFinalAnterior);
            mudouDescontoAcrescimo();
            manterFoco(Controle::TotalFinal);
            return false;
        }
        m_estado.senhaDescontoPendente = false;
    }
    // The target is unlocked so that its exit handler does not skip, then its lock is restored.
    const bool travado = somenteLeitura(alvo);
    setSomenteLeitura(alvo, false);
    setText(alvo, dinheiro(desconto));
    const bool ok = alvo == Controle::DescVistaR ? sairDescVistaR() : sairDescontoR();
    setSomenteLeitura(alvo, travado);
    return ok;
}

bool PagamentoModelo::sairPagamento(Campo c)
{
    const Controle e = controleDe(c);
    const QString t = texto(e).trimmed();
    const double valor = centavos(valorDe(t));
    const double aPagar = v(Controle::TotalFinal);
    switch (c) {
    case Campo::Dinheiro:
    case Campo::Cartao: {
        // An empty field is accepted as it stands.
        if (t.isEmpty())
            return true;
        if (valor == 0) {
            clear(e);
            return true;
        }
        setText(e, dinheiro(valor));
        // Cash typed while focus is on the grid does not jump to Concluir.
        const bool paraGrade = c == Campo::Dinheiro && m_vista.foco() == Controle::Grade;
        if (aPagar <= valor && !paraGrade)
            manterFoco(Controle::Concluir);
        return true;
    }
    case Campo::Cheque:
        setText(e, dinheiro(valor));
        // When cheques are not controlled, the cheque window's list is given one cheque dated
        // today for the typed value.
        if (!m_cfg.controlarCheque) {
            JanelaCheques &j = janelaChequeCarregada();
            j.lista().umCheque(m_amb.clock->today(), valor);
            j.listaAlterada();
        }
        if (valor > 0 && aPagar <= valor)
            manterFoco(Controle::Concluir);
        // The zero is cleared only after the window's list has been updated with it.
        if (valor == 0)
            clear(e);
        return true;
    case Campo::Ticket:
        setText(e, dinheiro(valor));
        if (valor == 0)
            clear(e);
        return true;
    case Campo::Crediario:
        return true;
    }
    return true;
}

void PagamentoModelo::travarVista()
{
    // Exactly one of the two money discounts stays editable: DescontoR without the cash price,
    // DescVistaR with it.
    const bool s = vistaAplica();
    setSomenteLeitura(Controle::DescontoR, s);
    setSomenteLeitura(Controle::DescVistaR, !s);
}

// --- PaymentHost ----------------------------------------------------------

double PagamentoModelo::valorVenda() const
{
    return v(Controle::Total);
}

double PagamentoModelo::valorAPagar() const
{
    return v(Controle::TotalFinal);
}

double PagamentoModelo::totalRecebido() const
{
    return v(Controle::TotalRecebido);
}

double PagamentoModelo::valorCampo(Campo c) const
{
    return v(controleDe(c));
}

// This returns the field's displayed value, not the exact percentage that pctDesconto may use.
double PagamentoModelo::descontoPercentual() const
{
    return v(Controle::DescontoP);
}

bool PagamentoModelo::descontoPercentualVisivel() const
{
    return m_c.descontoPVisivel;
}

void PagamentoModelo::definirCampo(Campo c, const QString &t)
{
    // Only received and change are refreshed here; the exit rules of sairPagamento do not run.
    setText(controleDe(c), t);
    Total();
}

void PagamentoModelo::definirJuros(double juros)
{
    escrever(Controle::Juros, juros, true);
}

void PagamentoModelo::definirDescontoValor(double valor)
{
    // The field is unlocked so that sairDescontoR does not skip the value, then the previous lock
    // is restored.
    const bool travado = somenteLeitura(Controle::DescontoR);
    setSomenteLeitura(Controle::DescontoR, false);
    escrever(Controle::DescontoR, valor, true);
    sairDescontoR();
    setSomenteLeitura(Controle::DescontoR, travado);
}

void PagamentoModelo::definirDescontoPercentual(double pct)
{
    escrever(Controle::DescontoP, pct, true);
    // sairDescontoP has no read-only check, so no unlock is needed.
    sairDescontoP();
}

void PagamentoModelo::travarDescontoPercentual(bool travado)
{
    setSomenteLeitura(Controle::DescontoP, travado);
    setSomenteLeitura(Controle::DescontoR, travado);
}

void PagamentoModelo::definirAcrescimoValor(double valor)
{
    escrever(Controle::AcrescimoR, valor);
    sairAcrescimoR();
}

void PagamentoModelo::definirAcrescimoPercentual(double pct)
{
    escrever(Controle::AcrescimoP, pct);
    sairAcrescimoP();
}

void PagamentoModelo::definirClientePosto(qint64 cliente, qint64 veiculo, const QString &id2, const QString &km)
{
    // A client of zero or less leaves the code empty.
    setText(Controle::CodCliente, cliente > 0 ? QString::number(cliente) : QString());
    sairCodCliente();
    // Every matching vehicle is selected in turn, so the last match wins.
    for (int i = 0; i < m_c.veiculos.size(); ++i)
        if (m_c.veiculos[i].codigo == veiculo)
            mudarVeiculoAtual(i);
    setText(Controle::ID2, id2);
    setText(Controle::Km, km);
}

// --- what is shown --------------------------------------------------------

void PagamentoModelo::Mostrar_Formas(const QString &excecao)
{
    for (Campo c : kCampos) {
        // A form is shown when its configuration holds "S" or when its column name equals the
        // exception, ignoring case.
        const bool mostrar =
            m_cfg.mostrar[int(c)] == QLatin1String("S") || colunaMostrar(c).compare(excecao, Qt::CaseInsensitive) == 0;
        mudar(m_c.formaVisivel[size_t(c)], mostrar);
    }
}

void PagamentoModelo::Habilita_Desconto(bool mostrar)
{
    mudar(m_c.descontoRVisivel, mostrar);
    // In the cash-price mode the cash discount takes the percentage's place.
    const bool modoVista = m_cfg.usarPrecoAPrazo;
    mudar(m_c.descontoPVisivel, mostrar && !modoVista);
    mudar(m_c.descVistaRVisivel, mostrar && modoVista);
}

void PagamentoModelo::Habilita_Acrescimo(bool mostrar)
{
    mudar(m_c.acrescimoVisivel, mostrar);
}

void PagamentoModelo::Verificar_Preco_AVista()
{
    const bool modo = m_cfg.usarPrecoAPrazo;
    mudar(m_c.vistaVisivel, modo);
    if (!modo) {
        mudar(m_c.legendaTotal, QStringLiteral("Valor da Venda"));
        mudar(m_c.descVistaRVisivel, false);
        return;
    }
    mudar(m_c.legendaTotal, QStringLiteral("Valor a Prazo"));
    const double total = v(Controle::Total);
    // For example, a Total of 200,00 with a 10% cash discount gives Vista 180,00.
    escrever(Controle::Vista, total - total * m_cfg.descontoAVista / 100);
    mudar(m_c.descontoPVisivel, false);
    // The cash discount is visible exactly when the money discount is.
    mudar(m_c.descVistaRVisivel, m_c.descontoRVisivel);
    travarVista();
}

} // namespace pdv::payment
