/*
 * These tests feed XmlDocument::loadFromFile hostile, malformed, unreadable and legacy-encoded
 * files. They check LoadGuard's limits and the ParseError it throws: a reason, a line number and a
 * quoted line, joined by ParseError::message into what(). Every failure must leave the document
 * inactive and without child nodes, even one that was loaded before. The last tests cover the
 * element tree built from a file, building a document by hand with activate() and
 * appendDocumentElement(), and the document being destroyed with its QObject parent. All tests
 * write to one file, document.xml, in a temporary folder shared by the whole class, and each write
 * replaces its content.
 */
#include "xml/XmlDocument.h"
#include "xml/LoadGuard.h"
#include "xml/ParseError.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using xml::LoadGuard;
using xml::ParseError;
using xml::XmlDocument;

namespace {

QByteArray repeated(const QByteArray& piece, qsizetype times) {
    return piece.repeated(times);
}

// Ten levels of ten references each: a thousand million "lol"s from under a kilobyte.
QByteArray billionLaughs() {
    // "lol" is followed by lol1 to lol9, each made of ten references to the one before it, so lol9
    // expands to 10^9 copies of "lol".
    QByteArray text = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n";
    for (int level = 1; level < 10; ++level) {
        const QByteArray previous = level == 1 ? "lol" : "lol" + QByteArray::number(level - 1);
        text += "<!ENTITY lol" + QByteArray::number(level) + " \"" +
                repeated("&" + previous + ";", 10) + "\">\n";
    }
    return text + "]>\n<lolz>&lol9;</lolz>\n";
}

QByteArray withEntity(const QByteArray& value, const QByteArray& body) {
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY a \"" + value + "\">]>\n" + body + "\n";
}

QByteArray nested(int depth) {
    return repeated("<a>", depth) + repeated("</a>", depth);
}

QByteArray randomBytes(qsizetype size) {
    // A fixed seed makes every run see the same bytes.
    QRandomGenerator generator(20240607);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

QByteArray manyAttributes(int count) {
    QByteArray text = "<r";
    for (int i = 0; i < count; ++i)
        text += " a" + QByteArray::number(i) + "=\"1\"";
    return text + "/>";
}

QByteArray sized(qsizetype size) {
    // "<r>" and "</r>" take 7 bytes together, so the result is exactly size bytes long. For
    // example, sized(maxFileBytes) is exactly at the limit.
    return "<r>" + QByteArray(size - 7, 'x') + "</r>";
}

QString tooManyCharacters() {
    return QStringLiteral("Document expands to more characters than the limit of %1.")
        .arg(LoadGuard::maxCharacters);
}

QString tooManyNodes() {
    return QStringLiteral("Document has more nodes than the limit of %1.").arg(LoadGuard::maxNodes);
}

// No character of the file may cut the message short or garble the box.
bool printable(const QString& text) {
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return (c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7f;
    });
}

} // namespace

class XmlDocumentTest : public QObject {
    Q_OBJECT

private:
    // Created once for the class; the tests that write use the same document.xml inside it.
    QTemporaryDir dir_;

    QString write(const QByteArray& content) {
        const QString path = dir_.filePath(QStringLiteral("document.xml"));
        QFile file(path);
        // Truncate matters because a shorter document must not keep the tail of the one written
        // before it.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) < 0)
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void hostileFile_data() {
        QTest::addColumn<QByteArray>("content");
        // An empty reason: the parser's own, whatever it is. Line -1: any line.
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("loads");

        QTest::newRow("billion laughs") << billionLaughs() << tooManyCharacters() << 14 << false;
        // Where the system decodes the legacy encoding (Windows), the guard reads what it decoded.
        QTest::newRow("billion laughs in windows-1251")
            << billionLaughs().replace("<?xml version=\"1.0\"?>",
                                       "<?xml version=\"1.0\" encoding=\"windows-1251\"?>")
            << tooManyCharacters() << 14 << false;
        // One 4000-character entity referenced 100 times expands to 400,000 characters from about
        // 4 kB of file, which the guard must refuse.
        QTest::newRow("quadratic blow-up in text")
            << withEntity(QByteArray(4000, 'A'), "<r>" + repeated("&a;", 100) + "</r>")
            << tooManyCharacters() << 3 << false;
        QTest::newRow("quadratic blow-up in an attribute")
            << withEntity(QByteArray(4000, 'A'), "<r x=\"" + repeated("&a;", 100) + "\"/>")
            << tooManyCharacters() << 3 << false;
        // The entity holds markup, so the 100 references unfold into 100,000 elements; this is
        // reported as too many characters.
        QTest::newRow("entity unfolding into elements")
            << withEntity(repeated("<a/>", 1000), "<r>" + repeated("&a;", 100) + "</r>")
            << tooManyCharacters() << 3 << false;
        // The character used in the first entity is spelled as a reference in the second, so
        // that the references only appear once the DTD is read.
        QTest::newRow("references hidden behind character references")
            << QByteArray("<!DOCTYPE r [<!ENTITY b \"" + QByteArray(4000, 'B') +
                          "\">\n<!ENTITY a \"&#38;b;\">]>\n<r>" + repeated("&a;", 100) + "</r>")
            << tooManyCharacters() << 3 << false;
        // A 30,000-character default value applies to each of the 100 "a" elements. Nothing in the
        // file spells it out, yet it still counts.
        QTest::newRow("default attribute on every element")
            << QByteArray("<!DOCTYPE r [<!ATTLIST a x CDATA \"" + QByteArray(30000, 'B') +
                          "\">]>\n<r>" + repeated("<a/>", 100) + "</r>")
            << tooManyCharacters() << 2 << false;
        QTest::newRow("too many nodes")
            << QByteArray("<r>\n" + repeated("<a b=\"\"/>", 1024) + "</r>") << tooManyNodes() << 2
            << false;
        QTest::newRow("many attributes on one element")
            << manyAttributes(2100) << tooManyNodes() << 1 << false;
        QTest::newRow("deep nesting")
            << nested(LoadGuard::maxDepth + 1)
            << QStringLiteral("Elements are nested deeper than the limit of 256 levels.") << 1
            << false;
        // The depth limit is inclusive: maxDepth levels load, while one level more fails.
        QTest::newRow("nesting at the limit")
            << nested(LoadGuard::maxDepth) << QString() << 0 << true;
        QTest::newRow("huge file")
            << sized(LoadGuard::maxFileBytes + 1)
            << QStringLiteral("Document is larger than the limit of 65536 bytes.") << 1 << false;
        // The size limit is inclusive: exactly maxFileBytes loads, while one byte more fails.
        QTest::newRow("file at the size limit")
            << sized(LoadGuard::maxFileBytes) << QString() << 0 << true;
        QTest::newRow("huge file, many lines")
            << repeated("<a b=\"c\">text</a>\n", 10000)
            << QStringLiteral("Document is larger than the limit of 65536 bytes.") << 3641 << false;
        // Any reason and any line are accepted, but the error must still pass every check on the
        // quoted text.
        QTest::newRow("random bytes") << randomBytes(4096) << QString() << -1 << false;
        // Qt names the line where its decoder stopped, which need not be the bad byte's.
        QTest::newRow("invalid UTF-8")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>caf\xe9 \xff\xfe</r>\n")
            << QStringLiteral("Encountered incorrectly encoded content.") << -1 << false;
        QTest::newRow("self-referencing entity")
            << withEntity("x&a;", "<r>&a;</r>")
            << QStringLiteral("Self-referencing entity detected.") << 3 << false;
        // A chain of 2000 entities, each naming the next and the last holding "x", must load.
        // Depth of reference alone is not refused.
        QTest::newRow("long entity chain") << [] {
            QByteArray text = "<!DOCTYPE r [\n";
            for (int i = 0; i < 2000; ++i)
                text += "<!ENTITY e" + QByteArray::number(i) + " \"&e" + QByteArray::number(i + 1) +
                        ";\">";
            return text + "<!ENTITY e2000 \"x\">]>\n<r>&e0;</r>";
        }() << QString() << 0 << true;
    }

    // A row that fails must match its reason and line. It must also keep the quoted line within
    // quotedLength and printable, produce what() exactly as ParseError::message composes it, and
    // leave the document inactive and empty.
    void hostileFile() {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QFETCH(int, line);
        QFETCH(bool, loads);

        XmlDocument document;
        try {
            document.loadFromFile(write(content));
            // When a row must fail, this fails with a message instead of passing silently.
            QVERIFY2(loads, "the document loaded");
            QVERIFY(document.isActive());
            QVERIFY(document.documentElement() != nullptr);
        } catch (const ParseError& error) {
            QVERIFY2(!loads, error.what());
            if (!reason.isEmpty())
                QCOMPARE(error.reason(), reason);
            QVERIFY(!error.reason().isEmpty());
            if (line >= 0)
                QCOMPARE(error.line(), line);
            QVERIFY(error.lineText().size() <= ParseError::quotedLength);
            QVERIFY(printable(error.lineText()));
            QCOMPARE(QString::fromUtf8(error.what()),
                     ParseError::message(error.reason(), error.line(), error.lineText()));
            QVERIFY(!document.isActive());
            QVERIFY(!document.hasChildNodes());
        }
    }

    // Qt's parser does not fetch external entities; this keeps it that way for the settings file.
    void externalEntityIsNotFetched() {
        const QString secret = dir_.filePath(QStringLiteral("secret.txt"));
        QFile file(secret);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("SECRET");
        file.close();
        XmlDocument document;
        document.loadFromFile(write("<!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + secret.toUtf8() +
                                    "\">]><r>&x;</r>"));
        QVERIFY(document.isActive());
        QVERIFY(!document.toString().contains(QLatin1String("SECRET")));
    }

    void errorMessage_data() {
        QTest::addColumn<QByteArray>("content");
        // The expected what(): the reason, "Line: n", and the quoted line, each after a newline.
        QTest::addColumn<QString>("message");

        QTest::newRow("tag mismatch")
            << QByteArray("<settings>\n  <a>\n  </b>\n</settings>\n")
            << QStringLiteral("Opening and ending tag mismatch.\nLine: 3\n  </b>");
        QTest::newRow("empty file")
            << QByteArray() << QStringLiteral("Premature end of document.\nLine: 1\n");
        // `<window caption="` is 17 characters, so the quote stops after 23 more, at 40 characters
        // in all.
        QTest::newRow("line cut at 40 characters")
            << QByteArray("<r>\n<window caption=\"0123456789012345678901234567890123456789\"></r>")
            << QStringLiteral("Opening and ending tag mismatch.\nLine: 2\n"
                              "<window caption=\"01234567890123456789012");
        // `<w c="` and 33 'x' fill 39 characters, and the emoji that follows needs two UTF-16
        // units. Cutting at 40 would split the pair, so the quote ends at 39.
        QTest::newRow("no half surrogate pair at the cut")
            << (QByteArray("<r>\n<w c=\"") + QByteArray(33, 'x') + "\xf0\x9f\x98\x80\"></r>")
            << QStringLiteral("Opening and ending tag mismatch.\nLine: 2\n<w c=\"") +
                   QString(33, QLatin1Char('x'));
        QTest::newRow("CR LF line ends")
            << QByteArray("<r>\r\n<a>\r\n</b>\r\n</r>")
            << QStringLiteral("Opening and ending tag mismatch.\nLine: 3\n</b>");
        // A lone CR also ends a line.
        QTest::newRow("CR line ends")
            << QByteArray("<r>\r<a>\r</b>\r</r>")
            << QStringLiteral("Opening and ending tag mismatch.\nLine: 3\n</b>");
        {
            // The byte order mark and declaration make the parser decode UTF-16 LE, and the quote
            // is read back in that encoding.
            QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
            QTest::newRow("UTF-16 with byte order mark")
                << QByteArray(utf16.encode(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<r>\n"
                                           u"Привет</x>\n"))
                << QStringLiteral("Opening and ending tag mismatch.\nLine: 3\nПривет</x>");
        }
        // The quoted line is decoded with the declared encoding, not shown as raw bytes.
        QTest::newRow("declared windows-1251")
            << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<r>\n"
                          "\xcf\xf0\xe8\xe2\xe5\xf2</x>\n")
            << QStringLiteral("Opening and ending tag mismatch.\nLine: 3\nПривет</x>");
        QTest::newRow("declared koi8-r")
            << QByteArray("<?xml version=\"1.0\" encoding=\"KOI8-R\"?>\n<r>\n"
                          "\xf0\xd2\xc9\xd7\xc5\xd4</x>\n")
            << QStringLiteral("Opening and ending tag mismatch.\nLine: 3\nПривет</x>");
        // The length is given because the literal holds a NUL. In the quote the NUL becomes
        // U+FFFD, which keeps it printable.
        QTest::newRow("NUL byte") << QByteArray("<r>\0abc</r>", 11)
                                  << QStringLiteral("Unexpected ''.\nLine: 1\n<r>\uFFFDabc</r>");
        // Qt counts the line breaks inside an expanded entity, so the line it names may not exist.
        QTest::newRow("line beyond the file")
            << QByteArray("<!DOCTYPE r [<!ENTITY n \"a\nb\nc\nd\">]>\n<r>&n;\n</x>")
            << QStringLiteral("Opening and ending tag mismatch.\nLine: 9\n");
    }

    // A load that succeeds fails the row, and the full message is compared character for
    // character.
    void errorMessage() {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);

        XmlDocument document;
        try {
            document.loadFromFile(write(content));
            QFAIL("the document loaded");
        } catch (const ParseError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), message);
        }
    }

    void unreadable_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");

        // A path that does not exist fails on "Line: 0", since nothing was read.
        QTest::newRow("missing") << QStringLiteral("missing.xml")
                                 << QStringLiteral("The file does not exist.\nLine: 0\n");
        QTest::newRow("directory") << QStringLiteral("folder.xml")
                                   << QStringLiteral("The file is a directory.\nLine: 0\n");
#ifndef Q_OS_WIN
        // Reading a device or a pipe could block or never end; it is refused before it is opened.
        // Windows has no device files to link to from a folder (a link made there is a shortcut
        // file).
        QTest::newRow("device") << QStringLiteral("device.xml")
                                << QStringLiteral("The file is not a regular file.\nLine: 0\n");
#endif
    }

    void unreadable() {
        QFETCH(QString, name);
        QFETCH(QString, message);

        // Every row creates the folder; mkpath also returns true when it already exists, so later
        // rows still pass.
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("folder.xml")));
#ifndef Q_OS_WIN
        // The result is not checked because the link remains from an earlier row.
        QFile::link(QStringLiteral("/dev/zero"), dir_.filePath(QStringLiteral("device.xml")));
#endif
        XmlDocument document;
        const QString path = dir_.filePath(name);
        try {
            document.loadFromFile(path);
            QFAIL("the document loaded");
        } catch (const ParseError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), message);
        }
        // A failed load leaves the document inactive but still records the path it tried.
        QVERIFY(!document.isActive());
        QCOMPARE(document.fileName(), path);
    }

    // A settings file saved in a Russian desktop's legacy encoding reads as its author wrote it.
    void legacyEncodingLoads_data() {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QByteArray>("word");

        QTest::newRow("windows-1251")
            << QByteArray("windows-1251") << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2");
        QTest::newRow("koi8-r") << QByteArray("koi8-r") << QByteArray("\xf0\xd2\xc9\xd7\xc5\xd4");
        QTest::newRow("cp866") << QByteArray("cp866") << QByteArray("\x8f\xe0\xa8\xa2\xa5\xe2");
    }

    void legacyEncodingLoads() {
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, word);

        XmlDocument document;
        // The word is placed both in an attribute and in the text, so both decoding paths are
        // checked.
        document.loadFromFile(write("<?xml version=\"1.0\" encoding=\"" + encoding +
                                    "\"?>\n<settings caption=\"" + word + "\">" + word +
                                    "</settings>\n"));
        const xml::Element* settings = document.documentElement();
        QVERIFY(settings);
        QCOMPARE(settings->attribute(QStringLiteral("caption")), QStringLiteral("Привет"));
        QCOMPARE(settings->text(), QStringLiteral("Привет"));
    }

    // Elements, attributes in their order, text however it was written (entities, character
    // references, CDATA) joined; white space between elements, comments and the document type
    // left out.
    void elementTreeHoldsWhatWasRead() {
        XmlDocument document;
        document.loadFromFile(write("<?xml version=\"1.0\"?>\n<!DOCTYPE s [<!ENTITY e \"E\">]>\n"
                                    "<s b=\"2\" a=\"&quot;1&lt;\">\n  <!-- note -->\n"
                                    "  <w>x&e;&#1046;<![CDATA[<z>]]>&amp;</w>\n  <v/>\n</s>\n"));
        QCOMPARE(document.toString(),
                 QStringLiteral("<s b=\"2\" a=\"&quot;1&lt;\"><w>xEЖ&lt;z&gt;&amp;</w><v/></s>"));
        const xml::Element* root = document.documentElement();
        QVERIFY(root);
        QCOMPARE(root->attribute(QStringLiteral("a")), QStringLiteral("\"1<"));
        // A missing attribute gives back the default passed in.
        QCOMPARE(root->attribute(QStringLiteral("c"), QStringLiteral("none")),
                 QStringLiteral("none"));
        QCOMPARE(root->text(), QStringLiteral("xEЖ<z>&"));
        QVERIFY(root->firstChildElement(QStringLiteral("v")));
        QVERIFY(!root->firstChildElement(QStringLiteral("u")));
        QCOMPARE(root->firstChildElement()->tagName(), QStringLiteral("w"));
    }

    void wellFormedFileLoads() {
        XmlDocument document;
        const QString path = write("<?xml version=\"1.0\"?>\n<settings>\n  <window width=\"3\"/>\n"
                                   "</settings>\n");
        document.loadFromFile(path);
        QVERIFY(document.isActive());
        QCOMPARE(document.fileName(), path);
        const xml::Element* settings = document.documentElement();
        QVERIFY(settings);
        QCOMPARE(settings->tagName(), QStringLiteral("settings"));
        QVERIFY(settings->firstChildElement());
        QCOMPARE(settings->firstChildElement()->attribute(QStringLiteral("width")),
                 QStringLiteral("3"));
    }

    // Qt keeps what it built up to an error; none of it may survive a failed load.
    void failedLoadLeavesNoContent() {
        XmlDocument document;
        document.loadFromFile(write("<settings/>"));
        QVERIFY(document.isActive());
        // The second load fails on the same document, and the first load's content must go with
        // it.
        QVERIFY_THROWS_EXCEPTION(ParseError,
                                 document.loadFromFile(write("<r><a/><b>text</b>\n</x>")));
        QVERIFY(!document.isActive());
        QVERIFY(!document.hasChildNodes());
    }

    void emptyDocumentTakesOneDocumentElement() {
        XmlDocument document;
        QVERIFY(!document.isActive());
        // Before activate() the document refuses a document element with std::logic_error.
        QVERIFY_THROWS_EXCEPTION(std::logic_error,
                                 document.appendDocumentElement(QStringLiteral("ROOT")));

        document.activate();
        QVERIFY(document.isActive());
        QVERIFY(!document.hasChildNodes());
        const xml::Element& root = document.appendDocumentElement(QStringLiteral("ROOT"));
        QCOMPARE(root.tagName(), QStringLiteral("ROOT"));
        QCOMPARE(document.toString(), QStringLiteral("<ROOT/>"));
        // A second document element is refused, and the first stays as it was.
        QVERIFY_THROWS_EXCEPTION(std::logic_error,
                                 document.appendDocumentElement(QStringLiteral("OTHER")));
        QCOMPARE(document.toString(), QStringLiteral("<ROOT/>"));
    }

    void documentLivesWithItsOwner() {
        auto* owner = new QObject;
        // The document is a QObject child of owner, so deleting the owner deletes it and clears
        // the QPointer.
        QPointer<XmlDocument> document = new XmlDocument(owner);
        delete owner;
        QVERIFY(document.isNull());
    }
};

// No GUI application is needed because no box is shown here.
QTEST_GUILESS_MAIN(XmlDocumentTest)
#include "XmlDocumentTest.moc"
