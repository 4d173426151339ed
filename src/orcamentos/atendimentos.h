#pragma once

// Pet-care attendances waiting to be paid (P_Atend without widgets): one
// attendance typed by number and checked, or the unsold services of every
// attendance, limited to an owner and an animal, whose marks choose the
// attendances paid; each service's professional can be changed.

#include "data/database.h"
#include "platform/result.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace pdv::orcamentos {

inline const QString kAtendimentoNaoCadastradoJanela = QStringLiteral("Atendimento não cadastrado !!!");
inline const QString kAtendimentoNaoConcluido =
    QStringLiteral("Atendimento não concluído !!\rDeseja realizar seu pagamento mesmo assim ? ");
inline const QString kAtendimentoJaPagoJanela = QStringLiteral("Atendimento já foi pago !!!!");
inline const QString kProprietarioNaoCadastrado = QStringLiteral("Proprietario não cadastrado!!");
inline const QString kAnimalNaoCadastrado = QStringLiteral("Animal não cadastrado!!!");
inline const QString kSemServicos = QStringLiteral("Não há Serviços para serem pagos !");
inline const QString kInformeAtendimento =
    QStringLiteral("Informe um atendimento ou selecione algum serviço na grade!");

// One attendance typed by number.
struct ConferenciaAtendimento {
    bool existe = false;
    bool concluido = false; // its first service is finished
    bool pago = false; // a service of it was sold
    QString proprietario;
    QString animal;
    double valorTotal = 0;
};
Result<ConferenciaAtendimento> conferirAtendimento(const data::Database &db, qint64 atendimento);

// A service of the grid.
struct ServicoAtendimento {
    qint64 codigo = 0; // Animais_Servicos.Codigo
    qint64 atendimento = 0;
    QDate data;
    QString previsao; // Hora_Servico
    QString pegar; // Hora_Pegar
    QDate dataEntrega;
    QString entregar; // Hora_Entrega
    QString proprietario;
    QString animal;
    QString servico;
    double valor = 0;
    qint64 profissional = 0;
    QString nomeProfissional;
    QString observacao;
};

// The unsold services, by attendance, newest first within one; `proprietario`
// and `animal` 0 for all.
Result<QList<ServicoAtendimento>> servicosAPagar(const data::Database &db, qint64 proprietario, qint64 animal);

struct Profissional {
    qint64 codigo = 0;
    QString nome;
};
Result<QList<Profissional>> profissionais(const data::Database &db);
Status definirProfissional(data::Database &db, qint64 servico, qint64 profissional);

// The owner's name; none when the customer does not exist.
Result<std::optional<QString>> nomeProprietario(const data::Database &db, qint64 cliente);
// The animal's name; none when it does not exist or is not the owner's
// (`proprietario` 0: anyone's).
Result<std::optional<QString>> nomeAnimal(const data::Database &db, qint64 animal, qint64 proprietario);

// The window's answer: the codes of the marked services' attendances, one
// per marked service, joined by ",".
QString tagAtendimentos(const QList<ServicoAtendimento> &marcados);
// The codes a tag names ("12,12,15" -> 12, 15); anything not a positive
// number is left out.
QList<qint64> codigosDaTag(const QString &tag);

} // namespace pdv::orcamentos
