// pdv-bench-data: fills a database with N products (bar codes, prices,
// stock) for the benchmarks.
//   pdv-bench-data [--settings FILE] [--base DIR] [--db LOCATION] --products N
// Without --db the database is the terminal's (N_Banco of the settings).
// The schema is created first when missing.
#include "benchdata.h"

#include "data/schema.h"
#include "data/terminalsettings.h"
#include "platform/apppaths.h"
#include "platform/settingsstore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <cstdio>

using namespace pdv;

namespace {

// Prints the problem followed by the command line. Exit code 2 keeps argument errors apart from
// the open, schema and generation failures below, which return 1.
int usage(QTextStream &err, const QString &problem)
{
    err << problem << "\n\nUso: pdv-bench-data [--settings ARQUIVO] [--base PASTA] [--db LOCAL] --products N\n";
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    AppPaths paths;
    QString problem;
    // Whatever fromArguments does not take is left in paths.rest, and the loop below accepts only
    // --db and --products from it.
    if (!AppPaths::fromArguments(app.arguments().mid(1), paths, problem))
        return usage(err, problem);
    QString location;
    // -1 means "not given". A value that does not parse is also reset to -1, so a missing value, a
    // bad value and a negative one all end in usage.
    qint64 count = -1;
    for (int i = 0; i < paths.rest.size(); ++i) {
        const QString &a = paths.rest.at(i);
        // An option given as the last argument, with no value after it, falls to the else branch
        // and is reported as unknown.
        if ((a == QLatin1String("--db") || a == QLatin1String("--products")) && i + 1 < paths.rest.size()) {
            const QString v = paths.rest.at(++i);
            if (a == QLatin1String("--db")) {
                location = v;
            } else {
                bool ok = false;
                count = v.toLongLong(&ok);
                if (!ok)
                    count = -1;
            }
        } else {
            return usage(err, QStringLiteral("Argumento desconhecido: %1").arg(a));
        }
    }
    // Zero is accepted: the database is opened and its schema ensured, but no products are added.
    if (count < 0)
        return usage(err, QStringLiteral("Informe --products N"));

    SettingsStore store(paths.settingsFile);
    data::TerminalSettings settings(store, paths.baseDir);
    settings.applyStartupDefaults();
    data::DbConfig config = settings.localDatabase();
    // --db replaces only the location; the user and password still come from the terminal
    // settings.
    if (!location.isEmpty())
        config = data::DbConfig::fromLocation(location, config.user, config.password);

    auto db = data::Database::open(config, data::Database::OpenMode::Create);
    if (!db) {
        err << "Erro ao abrir o Banco de Dados (" << db.message() << ")\n";
        return 1;
    }
    // The terminal number is clamped before it reaches createSchema: 12 becomes 9, and 0 becomes
    // 1.
    const int terminal = qBound(1, settings.terminalNumber(), 9);
    if (auto schema = data::createSchema(**db, terminal); !schema) {
        err << "Erro ao criar as tabelas: " << schema.message() << "\n";
        return 1;
    }
    // Only the generation is timed; opening the database and creating the schema are not.
    QElapsedTimer timer;
    timer.start();
    auto made = bench::generateProducts(**db, count);
    if (!made) {
        err << "Erro ao gerar os produtos: " << made.message() << "\n";
        return 1;
    }
    // The last code is first + count - 1, so first 1001 with count 500 prints "1001 a 1500".
    out << QStringLiteral("%1 produtos (códigos %2 a %3) gerados em %4 s em %5\n")
               .arg(made->count)
               .arg(made->first)
               .arg(made->first + made->count - 1)
               .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1)
               .arg((*db)->config().describe());
    return 0;
}
