/*
 * These tests check how TmCommon, once afterConstruction() runs, turns XDG_CONFIG_HOME into its
 * data folder and settings path. They check which folder it creates, whether it loads the settings
 * file or starts a fresh document, and the captioned box it shows when a load fails. Each creation
 * row sets up a temporary tree and the variable, then compares the private state read through
 * TmCommonInspector. A snapshot taken before and after must differ by at most the new folder.
 * init() clears the recorded boxes, and cleanup() restores the current folder and the variable, so
 * rows do not leak into each other.
 */
#include "application/Application.h"
#include "application/ImageList.h"
#include "shell/umCommon.h"
#include "xml/XmlDocument.h"

#include "support/GuiTest.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The module's private state, which nothing in the program reads.
class TmCommonInspector {
public:
    // The returned document is owned by the module, so it must not be used after the module is
    // destroyed.
    static const xml::XmlDocument* document(const TmCommon& module) { return module.XMLDoc; }
    static const QString& dataDir(const TmCommon& module) { return module.DataDir; }
    static const QString& dataFile(const TmCommon& module) { return module.DataFile; }
};

namespace {

// How the per-user configuration folder is given.
enum class Base {
    // XDG_CONFIG_HOME is set to the absolute path of the temporary "config" folder.
    Absolute,
    // The same folder with a '/' appended, which must give the same data folder with no doubled
    // separator.
    TrailingSeparator,
    MissingParent, // its parent folder does not exist
    Relative,      // relative paths are no folder at all
};

// What is in the configuration folder before the start.
enum class Layout {
    // Nothing is created under "config".
    Nothing,
    // The application folder exists but holds no settings file.
    EmptyFolder,
    // The settings file is written with the row's content.
    SettingsFile,
    // A folder stands where the settings file would be.
    DirectoryNamedLikeTheFile,
    // A symbolic link to /dev/zero stands where the settings file would be.
    DeviceNamedLikeTheFile,
    // A plain file stands where the application folder would be.
    FileInPlaceOfTheFolder,
};

// Every entry under `root` with its kind, and for files their content and time stamps: a write,
// a replacement or a touch all show.
QMap<QString, QString> snapshot(const QString& root) {
    // Keys are paths relative to the root. Symbolic links are checked first and recorded by their
    // target without being opened, so the /dev/zero link is never read. A file that cannot be read
    // stops the run through qFatal.
    QMap<QString, QString> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString name = QDir(root).relativeFilePath(info.filePath());
        if (info.isSymLink()) {
            entries[name] = QStringLiteral("link to ") + info.symLinkTarget();
        } else if (info.isDir()) {
            entries[name] = QStringLiteral("folder");
        } else {
            QFile file(info.filePath());
            if (!file.open(QIODevice::ReadOnly))
                qFatal("cannot read %s", qPrintable(info.filePath()));
            entries[name] =
                QStringLiteral("file %1 modified %2 changed %3")
                    .arg(QString::fromLatin1(
                             QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                 .toHex()),
                         info.fileTime(QFileDevice::FileModificationTime)
                             .toString(Qt::ISODateWithMs),
                         info.fileTime(QFileDevice::FileMetadataChangeTime)
                             .toString(Qt::ISODateWithMs));
        }
    }
    return entries;
}

// A short write or a failure to open stops the run, so a test never runs against a half-written
// file.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    // An old time stamp, so that even a write within the same second would show.
    if (!file.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)),
                          QFileDevice::FileModificationTime))
        qFatal("cannot set the time of %s", qPrintable(path));
}

// Gives one comparable string for both outcomes: the serialized document, or "not active" after a
// failed load.
QString describe(const xml::XmlDocument& document) {
    return document.isActive() ? document.toString() : QStringLiteral("not active");
}

} // namespace

class DataModuleTest : public QObject {
    Q_OBJECT

private:
    // Stays null when the variable was unset at the start, so cleanup() can tell "unset" apart
    // from "set to empty".
    QByteArray savedConfigHome_;
    QString savedCurrent_;
    // Collects the text of each message box shown; init() clears it so each row sees only its own
    // boxes.
    testsupport::BoxRecorder boxes_;

private slots:
    void initTestCase() {
        // Box captions begin with this title followed by ": ", which is what the expected error
        // texts are compared against.
        application::Application::instance().setTitle(QStringLiteral("Brenmo"));
        savedConfigHome_ = qgetenv("XDG_CONFIG_HOME");
        savedCurrent_ = QDir::currentPath();
    }

    void init() { boxes_.clear(); }

    void cleanup() {
        // The Relative row changes the current folder, and every row changes XDG_CONFIG_HOME, so
        // both are restored after each row.
        QDir::setCurrent(savedCurrent_);
        if (savedConfigHome_.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", savedConfigHome_);
    }

    void creation_data() {
        QTest::addColumn<Base>("base");
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QByteArray>("content");
        // The data folder relative to the temporary root, empty for none.
        QTest::addColumn<QString>("dataDir");
        // Whether the module itself must create the data folder, which is the only change the
        // snapshot may show.
        QTest::addColumn<bool>("folderCreated");
        // The expected result of describe() on the module's document.
        QTest::addColumn<QString>("document");
        // The box text after the caption, empty when no box may appear.
        QTest::addColumn<QString>("errorText");

        // The document a module starts with when no settings file is loaded.
        const QString root = QStringLiteral("<ROOT/>");
        const QString folder = QStringLiteral("config/Brenmo");
        // A relative value is ignored even though the current folder is set so that "config"
        // exists. The data folder and file stay empty, nothing is created, and a fresh document
        // still starts.
        QTest::newRow("no folder from the platform")
            << Base::Relative << Layout::Nothing << QByteArray() << QString() << false << root
            << QString();
        // On a first run the application folder is created and a fresh document is started.
        QTest::newRow("first run") << Base::Absolute << Layout::Nothing << QByteArray() << folder
                                   << true << root << QString();
        QTest::newRow("folder without file")
            << Base::Absolute << Layout::EmptyFolder << QByteArray() << folder << false << root
            << QString();
        // A file with a different document element is kept as read, not replaced by ROOT. White
        // space between elements is not part of the serialized form.
        QTest::newRow("well-formed file, other document element")
            << Base::Absolute << Layout::SettingsFile
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n"
                          "  <window width=\"984\"/>\n</settings>\n")
            << folder << false << QStringLiteral("<settings><window width=\"984\"/></settings>")
            << QString();
        // A failed parse leaves the document inactive and shows one box with the reason, "Line:
        // 1", and an empty quoted line.
        QTest::newRow("empty file") << Base::Absolute << Layout::SettingsFile << QByteArray()
                                    << folder << false << QStringLiteral("not active")
                                    << QStringLiteral("Premature end of document.\nLine: 1\n");
        // The error box adds the full stop after the quoted line.
        QTest::newRow("malformed file")
            << Base::Absolute << Layout::SettingsFile
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n"
                          "  <window caption=\"Главное окно программы\" width=\"984\"></windows>\n"
                          "</settings>\n")
            << folder << false << QStringLiteral("not active")
            << QStringLiteral("Opening and ending tag mismatch.\nLine: 3\n"
                              "  <window caption=\"Главное окно программ.");
        // A folder at the file's path counts as no file: no load, no box, and a fresh document.
        QTest::newRow("directory named like the file")
            << Base::Absolute << Layout::DirectoryNamedLikeTheFile << QByteArray() << folder
            << false << root << QString();
        // The link to a device is refused before reading. The document stays inactive and its file
        // name is still set, because a load was attempted.
        QTest::newRow("file that cannot be read")
            << Base::Absolute << Layout::DeviceNamedLikeTheFile << QByteArray() << folder << false
            << QStringLiteral("not active")
            << QStringLiteral("The file is not a regular file.\nLine: 0\n");
        // The folder cannot be made over a plain file, yet its path is still reported, a fresh
        // document starts, and no box appears.
        QTest::newRow("plain file in the folder's place")
            << Base::Absolute << Layout::FileInPlaceOfTheFolder << QByteArray() << folder << false
            << root << QString();
        QTest::newRow("base path ending with a separator")
            << Base::TrailingSeparator << Layout::Nothing << QByteArray() << folder << true << root
            << QString();
        // The reported folder lies under the missing parent, but it is not created, and neither is
        // the parent, so the snapshot shows no change.
        QTest::newRow("parent folder missing")
            << Base::MissingParent << Layout::Nothing << QByteArray()
            << QStringLiteral("missing/Brenmo") << false << root << QString();
    }

    void creation() {
        QFETCH(Base, base);
        QFETCH(Layout, layout);
        QFETCH(QByteArray, content);
        QFETCH(QString, dataDir);
        QFETCH(bool, folderCreated);
        QFETCH(QString, document);
        QFETCH(QString, errorText);

        // Each row runs in its own temporary tree, which is removed when the row ends.
        QTemporaryDir temporary;
        QVERIFY(temporary.isValid());
        const QDir top(temporary.path());
        QVERIFY(top.mkdir(QStringLiteral("config")));
        const QString config = top.filePath(QStringLiteral("config"));
        const QString folderPath = top.filePath(QStringLiteral("config/Brenmo"));
        const QString filePath = folderPath + QStringLiteral("/Brenmo.xml");
        switch (layout) {
        case Layout::Nothing:
            break;
        case Layout::EmptyFolder:
            QVERIFY(top.mkpath(folderPath));
            break;
        case Layout::SettingsFile:
            QVERIFY(top.mkpath(folderPath));
            writeFile(filePath, content);
            break;
        case Layout::DirectoryNamedLikeTheFile:
            QVERIFY(top.mkpath(filePath));
            break;
        case Layout::DeviceNamedLikeTheFile:
            QVERIFY(top.mkpath(folderPath));
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), filePath));
            break;
        case Layout::FileInPlaceOfTheFolder:
            writeFile(folderPath, "not a folder");
            break;
        }
        switch (base) {
        case Base::Absolute:
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
            break;
        case Base::TrailingSeparator:
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(config + QLatin1Char('/')));
            break;
        case Base::MissingParent:
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(top.filePath(QStringLiteral("missing"))));
            break;
        case Base::Relative:
            // The current folder is set so that the relative "config" would resolve to the
            // existing folder; the module must still not use it.
            QDir::setCurrent(temporary.path());
            qputenv("XDG_CONFIG_HOME", "config");
            break;
        }
        // Taken after the setup and before the module exists, so only the module's own writes can
        // differ.
        const QMap<QString, QString> before = snapshot(temporary.path());

        auto module = std::make_unique<TmCommon>();
        // The folder and document work happens in afterConstruction(), not in the constructor, so
        // this call is needed before any state is read.
        module->afterConstruction();

        // An empty dataDir column means that both the folder and the file path must be empty
        // strings.
        const QString expectedDir = dataDir.isEmpty() ? QString() : top.filePath(dataDir);
        QCOMPARE(TmCommonInspector::dataDir(*module), expectedDir);
        QCOMPARE(TmCommonInspector::dataFile(*module),
                 dataDir.isEmpty() ? QString() : expectedDir + QStringLiteral("/Brenmo.xml"));
        const xml::XmlDocument* xmlDoc = TmCommonInspector::document(*module);
        QVERIFY(xmlDoc);
        // The module is the document's parent, so the document is destroyed with it, as checked
        // after reset().
        QCOMPARE(xmlDoc->parent(), module.get());
        QCOMPARE(describe(*xmlDoc), document);
        // Only these layouts lead to a load attempt, and only a load attempt sets the document's
        // file name.
        const bool read =
            layout == Layout::SettingsFile || layout == Layout::DeviceNamedLikeTheFile;
        QCOMPARE(xmlDoc->fileName(), read ? filePath : QString());
        QCOMPARE(boxes_.captioned,
                 errorText.isEmpty() ? QStringList() : QStringList{"Brenmo: " + errorText});

        const QPointer<const xml::XmlDocument> survivor = xmlDoc;
        module.reset();
        QVERIFY(survivor.isNull());

        // Nothing written, nothing touched: the folder is the module's only trace.
        QMap<QString, QString> expected = before;
        // The application folder is the only entry allowed to appear, and it must be an empty
        // folder with nothing written inside it.
        if (folderCreated)
            expected.insert(QDir(temporary.path()).relativeFilePath(expectedDir),
                            QStringLiteral("folder"));
        QCOMPARE(snapshot(temporary.path()), expected);
    }

    // createForm() creates the module under the name "mCommon" with an empty image list child
    // "ilCommon". It makes the application folder under the temporary config home and starts a
    // fresh document without showing a box.
    void createdByTheApplication() {
        QTemporaryDir temporary;
        QVERIFY(temporary.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(temporary.path()));

        application::Application::instance().createForm(mCommon);

        QVERIFY(mCommon);
        QCOMPARE(mCommon->objectName(), QStringLiteral("mCommon"));
        auto* ilCommon = mCommon->findChild<application::ImageList*>(QStringLiteral("ilCommon"));
        QVERIFY(ilCommon);
        QCOMPARE(ilCommon->parent(), mCommon);
        QCOMPARE(ilCommon->count(), 0);
        QVERIFY(QFileInfo(temporary.filePath(QStringLiteral("Brenmo"))).isDir());
        QCOMPARE(describe(*TmCommonInspector::document(*mCommon)), QStringLiteral("<ROOT/>"));
        QCOMPARE(boxes_.captioned, QStringList());
    }
};

int main(int argc, char** argv) {
    DataModuleTest test;
    // One application object serves every test and row.
    return testsupport::runGuiTest(test, argc, argv, testsupport::ApplicationObject::OneForTheRun);
}

#include "DataModuleTest.moc"
