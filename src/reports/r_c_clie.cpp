/*
 * Builds a read-only customer record dialog: a grid of caption and data labels from kCampos, two
 * pairs per row, a photo box on the right and a Voltar button. Data labels take their object names
 * from kCampos, and that is how mostrar finds them: each key of the record's rotulos is looked up
 * as a child QLabel name, and keys with no matching label are ignored. LimpaCampo tells captions
 * from data labels by the captions' "Label<n>" names. Return or Enter closes the dialog just as
 * Voltar does.
 */
#include "reports/r_c_clie.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace pdv::reports {

namespace {

// Caption, data label, in the window's order.
const QList<std::pair<QString, QString>> kCampos = {
    {QStringLiteral("Código:"), QStringLiteral("lblCodigo")},
    {QStringLiteral("Nome:"), QStringLiteral("lblNome")},
    {QStringLiteral("Endereço:"), QStringLiteral("lblEndereco")},
    {QStringLiteral("Bairro:"), QStringLiteral("lblBairro")},
    {QStringLiteral("Cidade:"), QStringLiteral("lblCidade")},
    {QStringLiteral("Estado:"), QStringLiteral("lblEstado")},
    {QStringLiteral("CEP:"), QStringLiteral("lblCEP")},
    {QStringLiteral("Telefone:"), QStringLiteral("lblTelefone")},
    {QStringLiteral("RG:"), QStringLiteral("lblRG")},
    {QStringLiteral("CPF:"), QStringLiteral("lblCPF")},
    {QStringLiteral("Data Nasc.:"), QStringLiteral("lblDataNasc")},
    {QStringLiteral("Fantasia:"), QStringLiteral("lblFantasia")},
    {QStringLiteral("Convênio:"), QStringLiteral("lblConvenio")},
    {QStringLiteral("Estado Civil:"), QStringLiteral("EstCiv")},
    {QStringLiteral("Pai:"), QStringLiteral("lblPai")},
    {QStringLiteral("Mãe:"), QStringLiteral("lblMae")},
    {QStringLiteral("Cônjuge:"), QStringLiteral("lblConjuge")},
    {QStringLiteral("Naturalidade:"), QStringLiteral("lblNaturalidade")},
    {QStringLiteral("E-Mail:"), QStringLiteral("lblEMail")},
    {QStringLiteral("Conceito do Cliente:"), QStringLiteral("lblConceito")},
    {QStringLiteral("Local do Trabalho:"), QStringLiteral("lblLocalTrab")},
    {QStringLiteral("Cargo:"), QStringLiteral("lblCargo")},
    {QStringLiteral("Fone Trabalho:"), QStringLiteral("lblFoneTrab")},
    {QStringLiteral("Data Admissão:"), QStringLiteral("lblDataAdm")},
    {QStringLiteral("Referência 1:"), QStringLiteral("LblReferencia0")},
    {QStringLiteral("Referência 2:"), QStringLiteral("LblReferencia1")},
    {QStringLiteral("Local Trabalho 2:"), QStringLiteral("LblReferencia2")},
    {QStringLiteral("Renda:"), QStringLiteral("lblRenda")},
    {QStringLiteral("Limite de Crédito:"), QStringLiteral("LBLLimiteCredito")},
    {QStringLiteral("Inativo:"), QStringLiteral("lblInativo")},
    {QStringLiteral("Observação:"), QStringLiteral("lblObs")},
};

} // namespace

R_C_Clie::R_C_Clie(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("R_C_Clie"));
    setWindowTitle(kTitulo);
    setModal(true);
    auto *raiz = new QVBoxLayout(this);
    auto *corpo = new QHBoxLayout;
    raiz->addLayout(corpo);
    auto *g = new QGridLayout;
    corpo->addLayout(g, 1);
    int linha = 0;
    for (const auto &[legenda, nome] : kCampos) {
        auto *cap = new QLabel(legenda, this);
        // Captions are numbered from 1 in kCampos order. LimpaCampo skips any label whose name
        // starts with "Label" in any letter case, so a data label name must not start that way or
        // it would never be cleared.
        cap->setObjectName(QStringLiteral("Label%1").arg(linha + 1));
        auto *dado = new QLabel(this);
        dado->setObjectName(nome);
        // The data can be selected with the mouse for copying, but it cannot be edited.
        dado->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Field n goes to grid row n / 2, with its caption in column 0 or 2 and its data in column
        // 1 or 3; e.g. field 3 (Bairro) lands in row 1, columns 2 and 3.
        g->addWidget(cap, linha / 2 * 1, (linha % 2) * 2);
        g->addWidget(dado, linha / 2 * 1, (linha % 2) * 2 + 1);
        ++linha;
    }
    imgCliente = new QLabel(this);
    imgCliente->setObjectName(QStringLiteral("imgCliente"));
    // Any loaded photo is stretched to fill this fixed 160 by 200 box, without keeping its
    // proportions.
    imgCliente->setFixedSize(160, 200);
    imgCliente->setScaledContents(true);
    corpo->addWidget(imgCliente, 0, Qt::AlignTop);

    auto *cmdVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
    cmdVoltar->setObjectName(QStringLiteral("cmdVoltar"));
    cmdVoltar->setDefault(true);
    raiz->addWidget(cmdVoltar, 0, Qt::AlignRight);
    // Voltar rejects the dialog, so it closes the record without accepting anything.
    connect(cmdVoltar, &QPushButton::clicked, this, &QDialog::reject);
}

void R_C_Clie::LimpaCampo()
{
    // The photo label is skipped here, so an earlier photo stays until mostrar clears it.
    for (QLabel *l : findChildren<QLabel *>()) {
        if (l == imgCliente || l->objectName().toUpper().startsWith(QLatin1String("LABEL")))
            continue;
        l->clear();
    }
}

void R_C_Clie::mostrar(const CadastroCliente &cadastro, const QString &foto)
{
    // Labels whose names are not keys of rotulos keep whatever text they had, so clearing first
    // with LimpaCampo starts the record from empty.
    for (auto it = cadastro.rotulos.cbegin(); it != cadastro.rotulos.cend(); ++it)
        if (auto *l = findChild<QLabel *>(it.key()))
            l->setText(it.value());
    // Cleared before loading, so a customer without a photo, or with a file that fails to load,
    // never shows the previous customer's picture.
    imgCliente->clear();
    if (!foto.isEmpty()) {
        QPixmap p;
        if (p.load(foto))
            imgCliente->setPixmap(p);
    }
}

void R_C_Clie::keyPressEvent(QKeyEvent *event)
{
    // Enter closes the record too.
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace pdv::reports
