#pragma once

// The shop's own text files printed on receipts: the heading
// "imp_cabe.cfg" and the footer "imp_roda.cfg" in PathBanco.

#include <QString>
#include <QStringList>

#include <optional>

namespace pdv::documents {

inline const QString kArquivoCabecalho = QStringLiteral("imp_cabe.cfg");
inline const QString kArquivoRodape = QStringLiteral("imp_roda.cfg");

// The path of a file in the folder, its name matched without regard to
// case (the files were written on a system that ignored it); "" when absent.
QString acharArquivo(const QString &folder, const QString &name);

// The lines of a text file (UTF-8, or Windows-1252 when not valid UTF-8),
// without line ends; nullopt when the file is not there or cannot be read.
std::optional<QStringList> lerLinhas(const QString &folder, const QString &name);

// The comma-separated fields of one line: each ends at a comma or at the
// end of the line, blanks around it are dropped, double quotes enclose a
// field that holds commas.
QStringList camposSeparados(const QString &line);

} // namespace pdv::documents
