#pragma once

#include <QString>

#include <optional>

namespace pdv::data {
class TerminalSettings;
}

namespace pdv::card {

// The three installations of the card payment client on this machine; the
// operator picks one per transaction in the card network window.
enum class Installation { Dial = 1, Disc = 2, Maxicred = 3 };

// The name kept in the recovery file ("tef_dial", "Tef_disc", "Maxicred").
QString installationKey(Installation installation);
std::optional<Installation> installationFromKey(const QString &key);
// Keys 1, 2, 3 of the card network window.
std::optional<Installation> installationFromNumber(int number);

// Where the card work keeps and finds its files. Every folder ends with "/".
struct CardFolders {
    QString dial; // Pasta_TEF (also the folder used before any choice)
    QString disc; // Pasta_TEF_Disc
    QString maxicred; // Pasta_TEF_Maxicred
    QString database; // PathBanco: the log folder lives under it
    QString state; // this terminal's own folder for the recovery file

    QString folder(Installation installation) const;

    // From the terminal's settings. The recovery file's folder is
    // Pasta_TEF_Pendente, by default "TEF/" under the base folder: it must be
    // local to this terminal, never the shared database folder.
    static CardFolders from(const data::TerminalSettings &settings);
};

// A file under a folder, looked up without regard to case (the client was
// written for Windows: "IntPos.Sts" and "IntPos.sts" are the same file).
// "" when missing.
QString findFile(const QString &folder, const QString &relative);

// The folder itself, then each part, matched without regard to case; a
// missing last part keeps its given spelling. Used to name a file that may
// not exist yet.
QString resolvePath(const QString &folder, const QString &relative);

} // namespace pdv::card
