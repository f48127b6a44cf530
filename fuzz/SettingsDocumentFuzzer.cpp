// Loads the settings document from a file holding arbitrary bytes, the way the data module does
// at start-up. Whatever the file holds, loading must end in one of two ways: an active document
// with a document element, or a ParseError whose message is the reason, the line and the quoted
// start of that line, with the document left inactive and empty. Anything else aborts with the
// input saved.

#include "xml/ParseError.h"
#include "xml/XmlDocument.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "\n*** %s\n    %s\n", what, detail.c_str());
    std::abort();
}

// A scratch folder of its own, removed when the run ends; an input that fails leaves it behind
// with that input in it.
const QString& settingsFile() {
    static const QString path = [] {
        // Written once per input: a file system in memory makes that ten times faster.
        std::error_code ignored;
        const std::filesystem::path shm("/dev/shm");
        std::string pattern =
            ((std::filesystem::is_directory(shm, ignored) && ::access(shm.c_str(), W_OK) == 0)
                 ? shm
                 : std::filesystem::temp_directory_path()) /
            "brenmo-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            fail("cannot make a scratch folder", pattern);
        static std::string folder = pattern;
        std::atexit([] {
            std::error_code ignoredToo;
            std::filesystem::remove_all(folder, ignoredToo);
        });
        return QString::fromStdString(folder + "/Brenmo.xml");
    }();
    return path;
}

void writeSettingsFile(const QByteArray& bytes) {
    QFile file(settingsFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail("cannot write the scratch settings file", settingsFile().toStdString());
}

// The quote the message should carry, worked out here only for plain UTF-8 files, whose text
// needs no guessing of the encoding (a NUL among the first bytes reads as UTF-16 or UTF-32, as
// XML detects them without a byte order mark): line `number` as XML counts lines, its first 40
// UTF-16 units without a lone high surrogate at the cut, control characters other than tab shown as
// U+FFFD.
bool expectedQuote(const QByteArray& bytes, qint64 number, QString* quote) {
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.left(4).contains('\0') ||
        bytes.contains("encoding"))
        return false;
    const QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() != bytes)
        return false;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(lineBreak);
    QString line = number >= 1 && number <= lines.size() ? lines.at(number - 1) : QString();
    if (line.size() > 40)
        line = line.left(line.at(39).isHighSurrogate() ? 39 : 40);
    for (QChar& c : line) {
        if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F)
            c = QChar::ReplacementCharacter;
    }
    *quote = line;
    return true;
}

void checkRefusal(const xml::ParseError& error, const xml::XmlDocument& document,
                  const QByteArray& bytes) {
    if (document.isActive() || document.documentElement() != nullptr || document.hasChildNodes())
        fail("a refused document kept content or stayed active", error.what());
    if (document.fileName() != settingsFile())
        fail("refused under another file name", document.fileName().toStdString());
    if (error.reason().isEmpty())
        fail("refused without a reason", error.what());
    // The file exists and is a regular file, so every refusal has a place in it.
    if (error.line() < 1)
        fail("refused without naming a line", error.what());
    if (error.lineText().size() > xml::ParseError::quotedLength)
        fail("quoted more than the start of the line", error.what());

    const std::string expected = (error.reason() + QStringLiteral("\nLine: ") +
                                  QString::number(error.line()) + u'\n' + error.lineText())
                                     .toStdString();
    const std::string message = error.what();
    if (message != expected)
        fail("the message is not reason, line and quote", message);
    std::size_t breaks = 0;
    for (unsigned char c : message) {
        if (c == '\n')
            ++breaks;
        else if ((c < 0x20 && c != '\t') || c == 0x7F)
            fail("a control character reached the message", message);
    }
    if (breaks != 2)
        fail("the reason or the quote spans lines", message);

    QString quote;
    if (expectedQuote(bytes, error.line(), &quote) && quote != error.lineText())
        fail("quoted the wrong text", message + "\n    expected quote: " + quote.toStdString());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    writeSettingsFile(bytes);

    xml::XmlDocument document;
    try {
        document.loadFromFile(settingsFile());
    } catch (const xml::ParseError& error) {
        checkRefusal(error, document, bytes);
        return 0;
    } catch (const std::exception& error) {
        fail("loading failed with something other than a ParseError", error.what());
    }
    if (!document.isActive() || document.documentElement() == nullptr)
        fail("loaded without an active document and its element");
    if (document.fileName() != settingsFile())
        fail("loaded under another file name", document.fileName().toStdString());
    return 0;
}
