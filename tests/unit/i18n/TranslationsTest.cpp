/*
 * Compares translation files by reading them into maps. runLupdate starts the Qt tool, and readTs
 * turns a .ts file into entries whose key comes from keyOf and whose state is empty when the
 * translation is finished. The test extracts a fresh file once, then checks each committed file
 * against it in both directions. The tool, source and translation paths come from macros that the
 * build must define, and the tool and both directories must exist when the test runs.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

// Every text of the sources must have a finished translation in both Chinese files, and the files
// must hold no text the sources no longer have. lupdate extracts the texts of the sources into a new
// file; its messages are compared with the committed files. The committed files also go through
// lupdate (as copies), which must accept them: a file it refuses could not be refreshed by the
// orbit_lupdate target.

namespace {

struct Message {
    QString state; // "" when finished; otherwise what is wrong with it
};

// Key: context, source and disambiguation comment.
using Messages = QMap<QString, Message>;

// The key doubles as the failure text, for example: orbit::RootWindow | "Orbit On Desktop". A
// comment is added in brackets, so equal texts with different comments stay separate entries.
QString keyOf(const QString& context, const QString& source, const QString& comment) {
    return context + QStringLiteral(" | \"") + source + QLatin1Char('"') +
           (comment.isEmpty() ? QString() : QStringLiteral(" (") + comment + QLatin1Char(')'));
}

// error is written only on failure and never cleared, so the caller must pass it in empty. After
// an XML error the messages read so far are still returned; check error before using them.
Messages readTs(const QString& path, QString* error) {
    Messages messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read ") + path;
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context, source, comment, translation, type;
    bool inMessage = false, numerus = false;
    QStringList forms;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("context")) {
                context.clear();
            } else if (name == QLatin1String("name") && !inMessage) {
                // readElementText reads on to the end tag, so the loop does not meet the text
                // again. The inMessage test keeps a name element inside a message from replacing
                // the context.
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                inMessage = true;
                source.clear();
                comment.clear();
                translation.clear();
                type.clear();
                forms.clear();
                numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            } else if (name == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (name == QLatin1String("comment")) {
                comment = xml.readElementText();
            } else if (name == QLatin1String("translation")) {
                // The attribute has to be read first, because readElementText moves the reader
                // past the start tag. A plural translation holds numerusform children, on which
                // readElementText would raise an error by default, so these are left for the loop
                // to collect.
                type = xml.attributes().value(QLatin1String("type")).toString();
                if (!numerus)
                    translation = xml.readElementText();
            } else if (name == QLatin1String("numerusform")) {
                forms << xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            inMessage = false;
            QString state;
            // Judged at the end tag, once all parts are known. A type attribute takes precedence
            // over an empty text. In Qt a null QString equals an empty one, so contains finds any
            // plural form without text.
            if (!type.isEmpty())
                state = type; // unfinished, vanished or obsolete
            else if (numerus && (forms.isEmpty() || forms.contains(QString())))
                state = QStringLiteral("an empty plural form");
            else if (!numerus && translation.trimmed().isEmpty())
                state = QStringLiteral("empty");
            messages.insert(keyOf(context, source, comment), Message{state});
        }
    }
    if (xml.hasError())
        *error = path + QStringLiteral(": ") + xml.errorString();
    return messages;
}

// Sets ok only if the tool finishes within 120000 ms (two minutes), does not crash and exits with
// 0; a tool that cannot start also gives false. Error output is merged into the returned text so
// that a failure can show it.
QString runLupdate(const QStringList& tsFiles, bool* ok) {
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(ORBIT_LUPDATE),
                  QStringList{"-locations", "none", QStringLiteral(ORBIT_SOURCE_DIR), "-ts"} + tsFiles);
    *ok = lupdate.waitForFinished(120000) && lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0;
    return QString::fromLocal8Bit(lupdate.readAll());
}

} // namespace

TEST(Translations, everySourceTextIsTranslatedInBothFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fresh = dir.filePath("extracted.ts");
    bool ok = false;
    const QString output = runLupdate({fresh}, &ok);
    ASSERT_TRUE(ok) << output.toStdString();
    QString error;
    // Only the keys of this map are used. The file is newly extracted, so its own translations are
    // not finished and their states say nothing.
    const Messages sourceTexts = readTs(fresh, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Without this check an empty extraction would report every committed text as no longer in the
    // sources.
    ASSERT_FALSE(sourceTexts.isEmpty()) << "lupdate found no texts in " << ORBIT_SOURCE_DIR;

    for (const char* name : {"orbit_zh_Hans.ts", "orbit_zh_Hant.ts"}) {
        SCOPED_TRACE(name);
        const QString committed = QStringLiteral(ORBIT_TRANSLATIONS_DIR "/") + name;
        const Messages translations = readTs(committed, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        for (auto it = sourceTexts.cbegin(); it != sourceTexts.cend(); ++it) {
            // ADD_FAILURE does not end the test, so one run lists all missing and unfinished
            // texts.
            const auto found = translations.constFind(it.key());
            if (found == translations.cend())
                ADD_FAILURE() << "missing: " << it.key().toStdString();
            else if (!found->state.isEmpty())
                ADD_FAILURE() << found->state.toStdString() << ": " << it.key().toStdString();
        }
        for (auto it = translations.cbegin(); it != translations.cend(); ++it)
            if (!sourceTexts.contains(it.key()))
                ADD_FAILURE() << "no longer in the sources: " << it.key().toStdString();

        // lupdate rewrites the file it is given, so it gets a copy in the temporary directory,
        // which is removed with dir.
        const QString copy = dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(QFile::copy(committed, copy));
        // QFile::copy takes over the permissions, so a read-only original would give a copy that
        // lupdate cannot write.
        QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QString merged = runLupdate({copy}, &ok);
        EXPECT_TRUE(ok) << merged.toStdString();
        // Checked besides the exit code, so a refusal reported with exit code 0 fails too.
        EXPECT_FALSE(merged.contains("won't be updated")) << merged.toStdString();
    }
}
