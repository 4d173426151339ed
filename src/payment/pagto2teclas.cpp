// The payment screen's keys, its auxiliary windows and the fuel-station
// panel.

#include "data/sessao.h"
#include "payment/cartaojanela.h"
#include "payment/chequejanela.h"
#include "payment/pagto2.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "shell/appcontext.h"
#include "shell/permissions.h"
#include "ui/keys.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace pdv::payment {

namespace {

bool semModificador(const QKeyEvent *k)
{
    return (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool so(const QKeyEvent *k, Qt::KeyboardModifier m)
{
    return (k->modifiers() & ~Qt::KeypadModifier) == m;
}

bool teclaDeComando(const QKeyEvent *k)
{
    switch (k->key()) {
    case Qt::Key_F1:
    case Qt::Key_F3:
    case Qt::Key_F4:
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F7:
    case Qt::Key_F8:
    case Qt::Key_F9:
    case Qt::Key_F10:
    case Qt::Key_F11:
    case Qt::Key_Escape:
        return true;
    case Qt::Key_T:
        return so(k, Qt::ControlModifier);
    default:
        return false;
    }
}

} // namespace

bool Pagto2::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    // Only this screen's own fields: the windows it opens have their own rules.
    if (!w || w->window() != this)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: {
        if (w != QApplication::focusWidget())
            return false;
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this)
            return false;
        auto *k = static_cast<QKeyEvent *>(event);
        if (event->type() == QEvent::ShortcutOverride) {
            if (teclaDeComando(k)) {
                event->accept();
                return true;
            }
            return false;
        }
        return tecla(k);
    }
    case QEvent::FocusIn:
        if (w == txtTotal_Final) {
            m_valorFinalAnterior = txtTotal_Final->text();
            m_valorFinalEditado = false;
        } else if (w == txtCodCliente && !m_encerrado) {
            limparPosto();
        }
        return false;
    case QEvent::FocusOut: {
        const auto razao = static_cast<QFocusEvent *>(event)->reason();
        if (razao == Qt::ActiveWindowFocusReason || razao == Qt::PopupFocusReason || m_encerrado || m_ocupado)
            return false;
        if (w == txtCodCliente) {
            sairCodCliente();
        } else if (w == txtID2) {
            sairID2();
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            const bool digitado = e == txtDescontoP && e->text().trimmed() != e->property(ui::kTag).toString();
            sair(e);
            if (digitado)
                m_descontoPDigitado = true;
        }
        return false;
    }
    default:
        return false;
    }
}

bool Pagto2::verificar(int operacao)
{
    return m_serv.ctx->Verificar_Autorizacao(operacao);
}

bool Pagto2::tecla(QKeyEvent *k)
{
    // While the card client or the printer works, every key waits.
    if (m_ocupado || m_encerrado)
        return true;
    QWidget *foco = QApplication::focusWidget();
    const int key = k->key();
    if (semModificador(k)) {
        switch (key) {
        case Qt::Key_F1:
            m_serv.ctx->ajuda(this, kTitulo, objectName(), false);
            return true;
        case Qt::Key_F3:
            if (confirmarCampoAtual())
                F3_Fidelidade();
            return true;
        case Qt::Key_F4:
            if (confirmarCampoAtual())
                F4_Cliente();
            return true;
        case Qt::Key_F5:
            if (confirmarCampoAtual())
                Concluir();
            return true;
        case Qt::Key_F6:
            if (!txtDinheiro->isHidden() && foco != txtDinheiro && confirmarCampoAtual())
                manterFoco(txtDinheiro);
            return true;
        case Qt::Key_F7:
            if (confirmarCampoAtual())
                F7_Cheques();
            return true;
        case Qt::Key_F8:
            if (confirmarCampoAtual())
                F8_Desconto();
            return true;
        case Qt::Key_F9:
            if (confirmarCampoAtual())
                F9_Cartoes();
            return true;
        case Qt::Key_F10:
            if (!txtTicket->isHidden() && foco != txtTicket && confirmarCampoAtual())
                manterFoco(txtTicket);
            return true;
        case Qt::Key_F11:
            if (confirmarCampoAtual())
                F11_Crediario();
            return true;
        case Qt::Key_Escape:
            Voltar();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (foco == cboID1 || (foco && cboID1->isAncestorOf(foco)))
                return false;
            if (Sp->isHidden())
                return false;
            if (confirmarCampoAtual())
                moverGrade(key == Qt::Key_Up ? -1 : 1);
            return true;
        default:
            break;
        }
    }
    if (so(k, Qt::ControlModifier) && key == Qt::Key_F1) {
        m_serv.ctx->ajuda(this, kTitulo, objectName(), true);
        return true;
    }
    if (so(k, Qt::ShiftModifier) && key == Qt::Key_F6) {
        F6_Alternar();
        return true;
    }
    if (so(k, Qt::ControlModifier) && key == Qt::Key_F8) {
        if (confirmarCampoAtual())
            CtrlF8_Acrescimo();
        return true;
    }
    if (so(k, Qt::ControlModifier) && key == Qt::Key_T) {
        if (confirmarCampoAtual())
            CtrlT_Troca();
        return true;
    }

    const QString texto = k->text();
    // "=" fills a payment field with what is still missing.
    if (texto == QLatin1String("=")) {
        for (Campo c : kCampos) {
            if (foco != campo(c))
                continue;
            if (c != Campo::Crediario && !campo(c)->isReadOnly())
                Puxar_Total(c);
            return true;
        }
    }
    // The first key typed into a discount field asks for the right to give it.
    if ((foco == txtDescontoR || foco == txtDescontoP) && m_estado.senhaDescontoPendente && !texto.isEmpty()
        && texto.at(0).isPrint()) {
        if (!verificar(shell::operacao::PermitirDesconto))
            return true;
        m_estado.senhaDescontoPendente = false;
    }
    return false;
}

void Pagto2::servirTeclaRapida()
{
    const std::optional<Campo> tecla = m_estado.teclaRapida;
    m_estado.teclaRapida.reset();
    if (!tecla)
        return;
    // The quick keys pay what is to pay: with a discount brought from a
    // quote or the cash price, the sale total would give change or, on a
    // card, be refused.
    const QString aPagar = dinheiro(v(txtTotal_Final));
    switch (*tecla) {
    case Campo::Dinheiro:
        txtDinheiro->setText(aPagar);
        Total();
        Concluir();
        break;
    case Campo::Cheque:
        if (!m_cfg.controlarCheque) {
            txtCheque->setText(aPagar);
            Total();
            manterFoco(cmdConcluir);
        } else {
            F7_Cheques();
        }
        break;
    case Campo::Cartao:
        if (m_cfg.usarTef && !m_cfg.cartaoTef) {
            txtCartao->setText(aPagar);
            Total();
            Concluir();
        } else {
            F9_Cartoes();
        }
        break;
    case Campo::Ticket:
        txtTicket->setText(aPagar);
        Total();
        Concluir();
        break;
    case Campo::Crediario:
        F11_Crediario();
        break;
    }
}

void Pagto2::F3_Fidelidade()
{
    if (!m_serv.fidelidade)
        return;
    const std::optional<Fidelidade> novo = m_serv.fidelidade->resgatar(m_fidelidade, this);
    // A cancelled window leaves the discount and the customer as they were:
    // otherwise the recording would take points the customer did not spend.
    if (!novo)
        return;
    const double anterior = m_fidelidade ? m_fidelidade->desconto : 0;
    const double semFidelidade = std::max(0.0, centavos(v(txtDescontoR) - anterior));
    m_fidelidade = novo;
    if (novo->cliente > 0) {
        ClienteCupom c;
        c.codigo = novo->cliente;
        c.nome = novo->nome;
        if (auto lido = lerCliente(*m_serv.ctx->db, c.codigo); lido && lido->has_value()) {
            c.cpf = (*lido)->cpf;
            c.endereco = (*lido)->endereco;
            if (c.nome.isEmpty())
                c.nome = (*lido)->nome;
        }
        m_clienteCupom = c;
        mostrarCliente();
    }
    txtDescontoP->clear();
    txtDescontoP->setProperty(ui::kTag, QString());
    definirDescontoValor(semFidelidade + novo->desconto);
}

void Pagto2::F4_Cliente()
{
    if (lblHintCliente->isHidden())
        return;
    m_ativouCliente = true;
    if (!m_serv.clienteCupom)
        return;
    const bool travado = v(txtCliente) != 0;
    m_clienteCupom = m_serv.clienteCupom->informar(m_clienteCupom, travado, this);
    mostrarCliente();
}

void Pagto2::F6_Alternar()
{
    if (m_serv.venda)
        setTipo(m_serv.venda->Alterar_Impressora());
}

ChequeJanela &Pagto2::janelaChequeCarregada()
{
    if (!m_cheque)
        m_cheque = std::make_unique<ChequeJanela>(*m_serv.ctx, *this, this);
    m_cheque->setHost(*this);
    return *m_cheque;
}

void Pagto2::F7_Cheques()
{
    if (txtCheque->isHidden())
        return;
    if (!m_cfg.controlarCheque) {
        manterFoco(txtCheque);
        return;
    }
    ChequeJanela &j = janelaChequeCarregada();
    txtCheque->clear();
    Total();
    if (!Sp->isHidden() && m_estado.plano > 0 && m_planoCheques != m_estado.plano) {
        auto dias = lerDiasPlano(*m_serv.ctx->db, m_estado.plano);
        if (!dias) {
            m_serv.ctx->prompter->error(dias.message());
            return;
        }
        const double restante = v(txtTotal_Final) - v(txtTotal_Recebido);
        j.lista().definir(ChequeLista::preparar(*dias, m_serv.ctx->clock->today(), restante, m_cfg.mesmoDia));
        j.listaAlterada();
        m_planoCheques = m_estado.plano;
    }
    j.mostrar();
    escrever(txtCheque, valorDe(j.tag()), true);
    Total();
    if (m_in.vendaRapida && v(txtCheque) > 0 && centavos(v(txtCheque)) == centavos(v(txtTotal_Final)))
        Concluir();
}

void Pagto2::F8_Desconto()
{
    if (!m_cfg.descontoNaoN)
        return;
    if (!verificar(shell::operacao::PermitirDesconto))
        return;
    // The right was given for this sale: typing the discount asks no more.
    m_estado.senhaDescontoPendente = false;
    if (txtDescontoR->isHidden()) {
        Habilita_Desconto(true);
        cmdTroca_Desconto->setVisible(m_cfg.trocaDescontoNaoN);
        manterFoco(vistaAplica() ? txtDescVista_R : txtDescontoR);
    }
    if (m_cfg.usarPrecoAPrazo && m_linhaAplicada == 0) {
        aplicarLinha(0);
        manterFoco(vistaAplica() ? txtDescVista_R : txtDescontoR);
    }
}

void Pagto2::CtrlF8_Acrescimo()
{
    if (!m_cfg.acrescimoNaoN || !m_cfg.senhaAcrescimoNaoN)
        return;
    if (!verificar(shell::operacao::PermitirAcrescimo))
        return;
    if (txtAcrescimoR->isHidden()) {
        Habilita_Acrescimo(true);
        manterFoco(txtAcrescimoR);
    }
}

void Pagto2::F9_Cartoes()
{
    if (txtCartao->isHidden())
        return;
    if (m_cfg.cartaoPelaJanela()) {
        if (!m_cartao)
            m_cartao = std::make_unique<CartaoJanela>(*m_serv.ctx, *this, this);
        m_cartao->setHost(*this);
        m_cartao->mostrar();
        escrever(txtCartao, m_cartao->total(), true);
        Total();
    }
    if (QApplication::focusWidget() != txtCartao)
        manterFoco(txtCartao);
}

void Pagto2::F11_Crediario()
{
    if (txtCliente->isHidden() || !m_serv.crediario)
        return;
    shell::AppContext &ctx = *m_serv.ctx;
    const int linha = m_linhaAplicada;
    const qint64 planoGrade = (linha >= 0 && linha < m_grade.linhas.size() && !m_grade.linhas[linha].cabecalho)
                                  ? m_grade.linhas[linha].codigo
                                  : 1;
    txtJuros->clear();
    const bool carregada = m_crediario != nullptr;
    if (!carregada || m_descontoPDigitado)
        m_estado.descontoLembrado = v(txtDescontoR);
    m_descontoPDigitado = false;
    if (!carregada) {
        m_crediario = m_serv.crediario(*this);
        if (!m_crediario)
            return;
        if (linha >= 0 && linha < m_grade.linhas.size())
            m_estado.plano = m_grade.linhas[linha].codigo;
    }
    txtCliente->clear();
    Total();
    m_crediario->selecionarPlano(planoGrade);

    if (m_in.orcamento > 0) {
        auto cond = condicaoOrcamento(*ctx.db, m_in.orcamento);
        if (cond && cond->encontrado) {
            m_crediario->definirCliente(cond->cliente);
            if (cond->condicao > 0 && !m_crediario->temParcelas()
                && ctx.prompter->confirm(QStringLiteral("Deseja importar o pagamento do orçamento?"))) {
                m_crediario->selecionarPlano(cond->condicao);
                auto parcelas = parcelasOrcamento(*ctx.db, m_in.orcamento);
                if (parcelas)
                    m_crediario->importarParcelas(*parcelas);
                else
                    ctx.prompter->error(parcelas.message());
            }
        } else if (!cond) {
            ctx.prompter->error(cond.message());
        }
    } else if (m_in.ordemServico > 0) {
        auto cond = condicaoOS(*ctx.db, m_in.ordemServico);
        if (cond && cond->encontrado) {
            m_crediario->definirCliente(cond->cliente);
            // The order keeps no installments: only its plan and surcharge come.
            if (cond->condicao > 0 && !m_crediario->temParcelas()
                && ctx.prompter->confirm(QStringLiteral("Deseja importar o pagamento da OS?"))) {
                m_crediario->selecionarPlano(cond->condicao);
                definirAcrescimoValor(cond->acrescimo);
            }
        } else if (!cond) {
            ctx.prompter->error(cond.message());
        }
    }
    if (m_in.clientePredefinido > 0) {
        m_crediario->definirCliente(m_in.clientePredefinido);
    } else if (m_in.atendimento > 0) {
        if (auto dono = donoDoAtendimento(*ctx.db, m_in.atendimento); dono && *dono > 0)
            m_crediario->definirCliente(*dono);
    }

    m_crediario->mostrar();

    if (v(txtDescontoP) == 0) {
        txtDescontoP->setReadOnly(false);
        txtDescontoR->setReadOnly(vistaAplica());
    }
    if (m_estado.descontoLembrado > 0)
        definirDescontoValor(m_estado.descontoLembrado);
    const ResultadoCrediario r = m_crediario->resultado();
    if (r.cliente > 0) {
        ClienteCupom c;
        c.codigo = r.cliente;
        c.nome = r.nomeCliente;
        if (auto lido = lerCliente(*ctx.db, c.codigo); lido && lido->has_value()) {
            c.cpf = (*lido)->cpf;
            c.endereco = (*lido)->endereco;
        }
        m_clienteCupom = c;
    } else {
        m_clienteCupom = ClienteCupom{};
    }
    mostrarCliente();
    Total();
    if (m_in.vendaRapida && v(txtCliente) > 0 && v(txtTotal_Final) <= v(txtCliente))
        Concluir();
    else
        manterFoco(cmdConcluir);
}

void Pagto2::CtrlT_Troca()
{
    if (!m_cfg.descontoNaoN)
        return;
    if (!verificar(shell::operacao::PermitirDesconto))
        return;
    m_estado.senhaDescontoPendente = false;
    Habilita_Desconto(true);
    if (txtDescontoR->isHidden() || !m_serv.trocas)
        return;
    shell::AppContext &ctx = *m_serv.ctx;
    const std::optional<qint64> codigo = m_serv.trocas->escolherTroca(this);
    if (!codigo) {
        pctDevolucao->setVisible(false);
        if (m_linhaAplicada >= 0)
            aplicarLinha(m_linhaAplicada);
        return;
    }
    auto devolvido = devolvidoNaTroca(*ctx.db, *codigo);
    if (!devolvido) {
        ctx.prompter->error(devolvido.message());
        return;
    }
    const double valor = devolvido->value_or(0);
    definirDescontoValor(valor);
    if (!txtDescVista_R->isReadOnly()) {
        txtDescVista_R->setText(dinheiro(valor - valor * m_cfg.descontoAVista / 100));
        sairDescVistaR();
    }
    if (v(txtDescontoR) > 0 || v(txtDescVista_R) > 0) {
        m_troca = *codigo;
        cmdTroca_Desconto->setProperty(ui::kTag, QString::number(*codigo));
        pctDevolucao->setVisible(true);
        if (m_linhaAplicada >= 0)
            aplicarLinha(m_linhaAplicada);
        manterFoco(txtDinheiro);
    }
}

// --- fuel-station panel -------------------------------------------------------

void Pagto2::limparPosto()
{
    txtCodCliente->clear();
    for (QLabel *l : {lblPostoNome, lblPostoCPF, lblPostoEndereco, lblPostoBairro, lblPostoCidade, lblPostoFone,
                      lblPostoContato, lblPostoObs})
        l->clear();
    cboID1->clear();
    txtID2->clear();
    txtKm->clear();
}

void Pagto2::sairCodCliente()
{
    shell::AppContext &ctx = *m_serv.ctx;
    const qint64 codigo = txtCodCliente->text().trimmed().toLongLong();
    if (codigo <= 0) {
        const QString km = txtKm->text();
        limparPosto();
        txtKm->setText(km);
        return;
    }
    auto lido = lerCliente(*ctx.db, codigo);
    if (!lido) {
        ctx.prompter->error(lido.message());
        return;
    }
    if (!lido->has_value()) {
        ctx.prompter->warn(kClienteNaoEncontrado);
        txtCodCliente->clear();
        manterFoco(txtCodCliente);
        return;
    }
    const ClienteLido &c = **lido;
    lblPostoNome->setText(c.nome);
    lblPostoCPF->setText(c.cpf);
    lblPostoEndereco->setText(c.endereco);
    lblPostoBairro->setText(c.bairro);
    lblPostoCidade->setText(c.cidade);
    lblPostoFone->setText(c.fone);
    lblPostoContato->setText(c.contato);
    lblPostoObs->setText(c.obs);
    m_clienteCupom = ClienteCupom{c.codigo, c.nome, c.cpf, c.endereco};
    mostrarCliente();
    auto veiculos = veiculosDoCliente(*ctx.db, codigo);
    cboID1->clear();
    if (veiculos) {
        for (const Veiculo &ve : *veiculos)
            cboID1->addItem(ve.identificacao1, QVariant::fromValue(ve.codigo));
        cboID1->setCurrentIndex(-1);
        cboID1->setEditText(QString());
    } else {
        ctx.prompter->error(veiculos.message());
    }
}

void Pagto2::escolheuVeiculo(int indice)
{
    if (indice < 0)
        return;
    auto veiculos = veiculosDoCliente(*m_serv.ctx->db, txtCodCliente->text().toLongLong());
    if (!veiculos)
        return;
    const qint64 codigo = cboID1->itemData(indice).toLongLong();
    for (const Veiculo &ve : *veiculos)
        if (ve.codigo == codigo)
            txtID2->setText(ve.identificacao2);
}

void Pagto2::sairID2()
{
    const QString id1 = cboID1->currentText().trimmed();
    const qint64 cliente = txtCodCliente->text().toLongLong();
    if (id1.isEmpty() || cliente <= 0 || cboID1->findText(id1) >= 0)
        return;
    shell::AppContext &ctx = *m_serv.ctx;
    if (!ctx.prompter->confirm(kGravarVeiculo))
        return;
    auto codigo = gravarVeiculo(*ctx.db, cliente, id1, txtID2->text().trimmed());
    if (!codigo) {
        ctx.prompter->error(codigo.message());
        return;
    }
    cboID1->addItem(id1, QVariant::fromValue(*codigo));
    cboID1->setCurrentIndex(cboID1->count() - 1);
}

} // namespace pdv::payment
