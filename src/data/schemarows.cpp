#include "data/schemarows.h"

namespace pdv::data {

namespace {

struct Operation {
    int code;
    const char *description;
    const char *name;
};

// The operations a supervisor may be asked to allow; the back office restricts
// one by setting Autorizar to "X".
const Operation kOperations[] = {
    {501, "Cancelar Item do Cupom", "c_itmcup"},
    {502, "Cancelar Venda", "c_canven"},
    {503, "Vender para cliente com Limite de Crédito excedido", "v_limcred"},
    {504, "Vender para cliente com contas vencidas", "v_conven"},
    {505, "Permitir Desconto", "a_desconto"},
    {506, "Permitir Acréscimo", "a_acrescimo"},
    {507, "Venda - Permitir Alterar Impressora", "Permitir"},
    {600, "Vender para cliente sem movimento no período", "v_semven"},
};

Status insertOperations(Database &db)
{
    for (const Operation &op : kOperations) {
        Result<bool> there = db.exists(QStringLiteral("SELECT 1 FROM Programa WHERE Codigo = ? AND Sistema = 2"),
                                        {op.code});
        if (!there)
            return there.error();
        if (*there)
            continue;
        Status s = db.exec(QStringLiteral("INSERT INTO Programa (Codigo, Descricao, Nome, Autorizar, Sistema, Tipo) "
                                          "VALUES (?, ?, ?, '', 2, 'O')"),
                           {op.code, QString::fromUtf8(op.description), QString::fromUtf8(op.name)});
        if (!s)
            return s;
    }
    return {};
}

Status insertTerminalRow(Database &db, int terminal)
{
    Result<bool> there = db.exists(QStringLiteral("SELECT 1 FROM Configuracoes_PDV WHERE Numero_PDV = ?"), {terminal});
    if (!there)
        return there.error();
    if (*there)
        return {};
    return db.exec(QStringLiteral("INSERT INTO Configuracoes_PDV (Numero_PDV) VALUES (?)"), {terminal});
}

} // namespace

Status insertFixedRows(Database &db, int terminal)
{
    if (Status s = insertOperations(db); !s)
        return s;
    return insertTerminalRow(db, terminal);
}

} // namespace pdv::data
