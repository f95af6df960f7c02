#include "scenariofile.h"

#include "conversions.h"
#include "modeltitle.h"
#include "panelscenario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringDecoder>

#include <cmath>
#include <vector>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString kFormat = QStringLiteral("bralune-scenario");
constexpr int kVersion = 1;

// The deepest nesting of objects and arrays, brackets inside strings aside.
int nestingDepth(const QByteArray &bytes)
{
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : bytes) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

// Line and column (from 1) of a byte offset, for a JSON syntax error.
QString placeOf(const QByteArray &bytes, int offset)
{
    const QByteArray before = bytes.left(offset);
    const int line = int(before.count('\n')) + 1;
    const int column = int(QString::fromUtf8(before.mid(before.lastIndexOf('\n') + 1)).size()) + 1;
    return QStringLiteral("ligne %1, colonne %2").arg(line).arg(column);
}

// A number written without quotes, as a person types it: a whole number
// as its digits ("1000000", never "1e+06"), others without an exponent
// unless they would need dozens of zeros.
QString numberText(double number)
{
    if (number == std::floor(number) && std::abs(number) < 1e18)
        return QString::number(qint64(number));
    const QString plain = QString::number(number, 'f', QLocale::FloatingPointShortest);
    return plain.size() <= 24 ? plain : QString::number(number, 'g', QLocale::FloatingPointShortest);
}

// A panel value: a text, or a number written without quotes.
std::optional<QString> valueText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return numberText(value.toDouble());
    return std::nullopt;
}

// The variables whose text is no number: a comma stays in them.
bool keepsCommas(const QString &name)
{
    return name == QLatin1String("nomall1") || name == QLatin1String("nomall2") || name == QLatin1String("effectifs");
}

// The sizes "effectifs" may be a JSON array of whole numbers: the text a
// pupil would type for it, the numbers separated by spaces. None when an
// element is not a whole number.
std::optional<QString> sizesText(const QJsonArray &sizes)
{
    QStringList words;
    for (const QJsonValue &size : sizes) {
        const double number = size.toDouble(0.5);
        if (!size.isDouble() || number != std::floor(number) || std::abs(number) > 2e9)
            return std::nullopt;
        words << QString::number(qint64(number));
    }
    return words.join(QLatin1Char(' '));
}

ScenarioFileRead refused(const QString &problem)
{
    return {std::nullopt, problem};
}

// Bytes no text file holds: NUL and the control characters other than tab,
// line feed, carriage return and form feed. A picture or a document renamed
// has some within its first bytes.
bool holdsBinary(const QByteArray &bytes)
{
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f')
            return true;
    }
    return false;
}

// The text of a JSON string literal, quotes included; the document is known to be valid.
QString decodedLiteral(const QByteArray &literal)
{
    QString text;
    qsizetype run = 1;
    for (qsizetype i = 1; i < literal.size() - 1; ++i) {
        if (literal[i] != '\\')
            continue;
        text += QString::fromUtf8(literal.mid(run, i - run));
        const char escaped = literal[++i];
        switch (escaped) {
        case 'b': text += QLatin1Char('\b'); break;
        case 'f': text += QLatin1Char('\f'); break;
        case 'n': text += QLatin1Char('\n'); break;
        case 'r': text += QLatin1Char('\r'); break;
        case 't': text += QLatin1Char('\t'); break;
        case 'u':
            text += QChar(char16_t(literal.mid(i + 1, 4).toUShort(nullptr, 16)));
            i += 4;
            break;
        default: text += QLatin1Char(escaped); break;
        }
        run = i + 1;
    }
    return text + QString::fromUtf8(literal.mid(run, literal.size() - 1 - run));
}

// A key as it is compared: without byte-order marks, which an editor may
// slip in and which no one sees.
QString withoutMarks(QString key)
{
    return key.remove(QChar(0xFEFF));
}

// The first key given twice in one object (byte-order marks aside), or
// nothing. Qt's reader keeps one of them silently: the file would not say
// what the lesson is. The document is known to be valid JSON.
std::optional<QString> repeatedKey(const QByteArray &bytes)
{
    struct Level {
        bool object = false;
        bool keyNext = false;
        QSet<QString> keys;
    };
    std::vector<Level> levels;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '{' || c == '[') {
            levels.push_back({c == '{', c == '{', {}});
        } else if (c == '}' || c == ']') {
            levels.pop_back();
        } else if (c == ',') {
            if (!levels.empty() && levels.back().object)
                levels.back().keyNext = true;
        } else if (c == '"') {
            qsizetype end = i + 1;
            while (bytes[end] != '"')
                end += bytes[end] == '\\' ? 2 : 1;
            if (!levels.empty() && levels.back().keyNext) {
                Level &level = levels.back();
                const QString key = withoutMarks(decodedLiteral(bytes.mid(i, end - i + 1)));
                if (level.keys.contains(key))
                    return key;
                level.keys.insert(key);
                level.keyNext = false;
            }
            i = end;
        }
    }
    return std::nullopt;
}

// What a JSON syntax error is, in a few words, for the kind a hand-edited
// file meets most: a word or a number Qt cannot read ("NaN", "1e400",
// a name without its quotes).
QString syntaxDetail(QJsonParseError::ParseError error)
{
    if (error == QJsonParseError::IllegalNumber || error == QJsonParseError::IllegalValue)
        return QStringLiteral(" : une valeur sans guillemets n'est ni un nombre lisible ni true ou false ; "
                              "un texte s'écrit entre guillemets");
    return QString();
}

} // namespace

std::optional<QString> ScenarioFile::value(const QString &name) const
{
    for (const auto &[key, text] : valeurs)
        if (key == name)
            return text;
    return std::nullopt;
}

QString lessonDefault(RunModel model, const QString &name)
{
    static const QHash<QString, QString> common{
        {QStringLiteral("nomall1"), QStringLiteral("A")}, {QStringLiteral("nomall2"), QStringLiteral("a")},
        {QStringLiteral("nbgen"), QStringLiteral("100")}, {QStringLiteral("f0"), QStringLiteral("0.5")},
        {QStringLiteral("w11"), QStringLiteral("1")},     {QStringLiteral("w12"), QStringLiteral("1")},
        {QStringLiteral("mu12"), QStringLiteral("0")},    {QStringLiteral("mu21"), QStringLiteral("0")}};
    if (common.contains(name))
        return common.value(name);
    if (name == QLatin1String("w22"))
        return model == RunModel::Selection ? QStringLiteral("0.8") : QStringLiteral("1");
    if (name == QLatin1String("effectif"))
        return QStringLiteral("50");
    if (name == QLatin1String("nbpop"))
        return QStringLiteral("1");
    // graine, and the additions.
    return panelAdditions(model).contains(name) ? additionDefault(name) : QString();
}

QString windowKeyword(RunModel model)
{
    return model == RunModel::Drift ? QStringLiteral("derive") : QStringLiteral("selection");
}

ScenarioFileRead parseScenarioFile(const QByteArray &raw)
{
    if (raw.size() > kScenarioFileMaxBytes)
        return refused(QStringLiteral("le fichier dépasse 1 Mo ; un scénario n'en fait que quelques centaines d'octets."));
    // Notepad writes a byte-order mark at the start of UTF-8 files.
    const QByteArray bytes = raw.startsWith("\xEF\xBB\xBF") ? raw.mid(3) : raw;
    if (bytes.trimmed().isEmpty())
        return refused(QStringLiteral("le fichier est vide."));
    // UTF-16, as some editors save "Unicode", is text in the wrong encoding.
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (!utf16 && holdsBinary(bytes.left(4096)))
        return refused(QStringLiteral("ce n'est pas un scénario de Bralune : le fichier n'est pas un texte "
                                      "(une image ou un autre document renommé ?)."));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);
    if (utf8.hasError())
        return refused(QStringLiteral("le fichier n'est pas un texte UTF-8 (enregistrez-le en UTF-8 depuis l'éditeur)."));
    Q_UNUSED(decoded);
    if (nestingDepth(bytes) > kScenarioFileMaxDepth)
        return refused(QStringLiteral("le document est trop profondément imbriqué (plus de %1 niveaux).")
                           .arg(kScenarioFileMaxDepth));

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        // Qt points just past the character it stopped at.
        return refused(QStringLiteral("ce n'est pas un document JSON correct (erreur %1%2).")
                           .arg(placeOf(bytes, std::max(0, error.offset - 1)), syntaxDetail(error.error)));
    if (const std::optional<QString> key = repeatedKey(bytes))
        return refused(QStringLiteral("la clé « %1 » y est donnée deux fois ; gardez-en une seule.")
                           .arg(elidedForMessage(*key)));
    if (!document.isObject())
        return refused(QStringLiteral("le document doit être un objet JSON, entre accolades { }."));
    const QJsonObject root = document.object();

    if (root.value(QLatin1String("format")).toString() != kFormat)
        return refused(QStringLiteral("ce n'est pas un scénario de Bralune (il y manque \"format\": \"%1\").").arg(kFormat));
    const QJsonValue version = root.value(QLatin1String("version"));
    if (!version.isDouble() || version.toDouble() != std::floor(version.toDouble()) || version.toDouble() < 1)
        return refused(QStringLiteral("sa version (\"version\") doit être un nombre entier, 1 pour ce programme."));
    if (version.toDouble() > kVersion)
        return refused(QStringLiteral("il a été écrit pour une version plus récente de Bralune (version %1 du format ; "
                                      "ce programme lit la version %2).")
                           .arg(version.toDouble())
                           .arg(kVersion));

    ScenarioFile file;
    const QString window = root.value(QLatin1String("fenetre")).toString();
    if (window == windowKeyword(RunModel::Drift))
        file.fenetre = RunModel::Drift;
    else if (window == windowKeyword(RunModel::Selection))
        file.fenetre = RunModel::Selection;
    else
        return refused(QStringLiteral("la fenêtre (\"fenetre\") doit être \"derive\" ou \"selection\"."));

    for (const auto &[key, target] : {std::pair{"titre", &file.titre}, std::pair{"consigne", &file.consigne}}) {
        const QJsonValue value = root.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isString())
            return refused(QStringLiteral("\"%1\" doit être un texte entre guillemets.").arg(QLatin1String(key)));
        *target = value.toString();
    }

    const QJsonValue valeurs = root.value(QLatin1String("valeurs"));
    if (!valeurs.isUndefined() && !valeurs.isObject())
        return refused(QStringLiteral("\"valeurs\" doit être un objet { \"nom\": \"valeur\", … }."));
    const QJsonObject values = valeurs.toObject();
    const QStringList variables = panelVariables(file.fenetre) + panelAdditions(file.fenetre);
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QString name = withoutMarks(it.key());
        // A misspelt name would be dropped, and the lesson run with another value.
        if (!variables.contains(name))
            return refused(QStringLiteral("« %1 » n'est pas une variable de la fenêtre « %2 » ; ses variables sont : %3.")
                               .arg(elidedForMessage(name),
                                    modelTitle(file.fenetre),
                                    variables.join(QStringLiteral(", "))));
        if (name == QLatin1String("effectifs") && it.value().isArray()) {
            const std::optional<QString> sizes = sizesText(it.value().toArray());
            if (!sizes)
                return refused(QStringLiteral("la liste « effectifs » ne doit contenir que des nombres entiers "
                                              "(par exemple [1000, 11, 11, 500])."));
            file.valeurs.append({name, *sizes});
            continue;
        }
        std::optional<QString> text = valueText(it.value());
        if (!text)
            return refused(QStringLiteral("la valeur de « %1 » doit être un texte, comme dans le panneau (par exemple \"16\").")
                               .arg(elidedForMessage(name)));
        // As the panel's fields take "0,5" from a pupil.
        if (!keepsCommas(name))
            text->replace(QLatin1Char(','), QLatin1Char('.'));
        file.valeurs.append({name, *text});
    }

    const QJsonValue affichage = root.value(QLatin1String("affichage"));
    if (!affichage.isUndefined() && !affichage.isObject())
        return refused(QStringLiteral("\"affichage\" doit être un objet { \"trait_epais\": true, … }."));
    const QJsonObject options = affichage.toObject();
    const std::pair<const char *, std::optional<bool> *> known[] = {
        {"fond_blanc", &file.fondBlanc},
        {"trait_epais", &file.traitEpais},
        {"plusieurs_courbes", &file.plusieursCourbes},
        {"courbe_theorique", &file.courbeTheorique},
        {"genotypes", &file.genotypes},
    };
    for (const auto &[key, target] : known) {
        const QJsonValue value = options.value(QLatin1String(key));
        if (value.isUndefined())
            continue;
        if (!value.isBool())
            return refused(QStringLiteral("l'option d'affichage « %1 » doit valoir true ou false.").arg(QLatin1String(key)));
        *target = value.toBool();
    }

    const QJsonValue lancer = root.value(QLatin1String("lancer"));
    if (!lancer.isUndefined() && !lancer.isBool())
        return refused(QStringLiteral("\"lancer\" doit valoir true ou false."));
    file.lancer = lancer.toBool(false);
    return {file, {}};
}

namespace {

// Why there is no file to read at path: a name that could not be decoded,
// a link that loops or leads nowhere, or nothing there.
QString missingProblem(const QString &path, const QFileInfo &info)
{
    if (info.isSymLink()) {
#ifdef Q_OS_UNIX
        struct stat status;
        if (::stat(QFile::encodeName(path).constData(), &status) != 0 && errno == ELOOP)
            return QStringLiteral("c'est un lien symbolique qui boucle sur lui-même (trop de liens à suivre).");
#endif
        return QStringLiteral("c'est un lien symbolique vers un fichier qui n'existe pas (%1).")
            .arg(elidedText(QDir::toNativeSeparators(info.symLinkTarget()), 80));
    }
    // The system gave a name in another encoding than UTF-8 (Latin-1, say):
    // its undecodable bytes became U+FFFD, and that name is nowhere.
    if (path.contains(QChar(QChar::ReplacementCharacter)))
        return QStringLiteral("son nom n'est pas écrit en UTF-8 (les caractères « \uFFFD » n'ont pas pu être lus) ; "
                              "renommez le fichier, par exemple sans accents, puis ouvrez-le à nouveau.");
    return QStringLiteral("le fichier n'existe pas.");
}

// Opens path for reading without waiting, and only if it is a regular file
// (checked on what was opened, so that nothing swapped in between is read).
QString openRegular(QFile &file, const QString &path)
{
    const QString notRegular = QStringLiteral("ce n'est pas un fichier ordinaire (un tube, un périphérique…) ; "
                                              "un scénario est un fichier texte.");
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("le fichier ne peut pas être lu (%1).").arg(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return notRegular;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QStringLiteral("le fichier ne peut pas être lu (%1).").arg(file.errorString());
    }
#else
    file.setFileName(path);
    if (!QFileInfo(path).isFile())
        return notRegular;
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("le fichier ne peut pas être lu (%1).").arg(file.errorString());
#endif
    return QString();
}

} // namespace

ScenarioFileRead readScenarioFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return refused(missingProblem(path, info));
    if (info.isDir())
        return refused(QStringLiteral("c'est un dossier, pas un fichier."));
    if (info.size() > kScenarioFileMaxBytes)
        return parseScenarioFile(QByteArray(kScenarioFileMaxBytes + 1, ' '));
    QFile file;
    if (const QString problem = openRegular(file, path); !problem.isEmpty())
        return refused(problem);
    // One byte more than allowed tells a file that grew since.
    return parseScenarioFile(file.read(kScenarioFileMaxBytes + 1));
}

namespace {

// A JSON string literal, escaped as JSON wants it.
QByteArray quoted(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QByteArray boolean(bool value)
{
    return value ? "true" : "false";
}

} // namespace

QByteArray scenarioFileText(const ScenarioFile &file)
{
    QByteArray text = "{\n";
    text += "  \"format\": " + quoted(kFormat) + ",\n";
    text += "  \"version\": " + QByteArray::number(kVersion) + ",\n";
    text += "  \"titre\": " + quoted(file.titre) + ",\n";
    text += "  \"consigne\": " + quoted(file.consigne) + ",\n";
    text += "  \"fenetre\": " + quoted(windowKeyword(file.fenetre)) + ",\n";
    text += "  \"valeurs\": {";
    for (qsizetype i = 0; i < file.valeurs.size(); ++i)
        text += (i ? ",\n    " : "\n    ") + quoted(file.valeurs[i].first) + ": " + quoted(file.valeurs[i].second);
    text += file.valeurs.isEmpty() ? "},\n" : "\n  },\n";
    QList<QByteArray> options;
    const std::pair<const char *, const std::optional<bool> *> known[] = {
        {"fond_blanc", &file.fondBlanc},
        {"trait_epais", &file.traitEpais},
        {"plusieurs_courbes", &file.plusieursCourbes},
        {"courbe_theorique", &file.courbeTheorique},
        {"genotypes", &file.genotypes},
    };
    for (const auto &[key, value] : known)
        if (*value)
            options << "\"" + QByteArray(key) + "\": " + boolean(**value);
    text += "  \"affichage\": {" + options.join(", ") + "},\n";
    text += "  \"lancer\": " + boolean(file.lancer) + "\n";
    text += "}\n";
    return text;
}

QString elidedForMessage(const QString &text)
{
    return elidedText(text, 40);
}

QString scenarioRefusedMessage(const QString &path, const QString &problem)
{
    return QStringLiteral("Le scénario « %1 » n'a pas pu être ouvert : %2").arg(elidedPath(path), problem);
}
