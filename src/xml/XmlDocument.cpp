#include "XmlDocument.h"

#include "DocumentReader.h"
#include "LoadGuard.h"
#include "ParseError.h"
#include "SourceText.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <memory>
#include <stdexcept>

namespace xml {

namespace {

[[noreturn]] void cannotRead(const QString& reason) {
    throw ParseError(reason, 0, QString());
}

QByteArray readFile(const QString& fileName) {
    const QFileInfo info(fileName);
    if (!info.exists())
        cannotRead(QStringLiteral("The file does not exist."));
    if (info.isDir())
        cannotRead(QStringLiteral("The file is a directory."));
    // Opening a pipe would wait for a writer, and a device may never end: only regular files are
    // read.
    if (!info.isFile())
        cannotRead(QStringLiteral("The file is not a regular file."));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        cannotRead(file.errorString());
    // One byte beyond the limit is enough to know that the file is over it.
    QByteArray bytes = file.read(LoadGuard::maxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        cannotRead(file.errorString());
    return bytes;
}

QDomDocument parse(const QByteArray& bytes) {
    LoadGuard::check(bytes);
    const std::unique_ptr<QXmlStreamReader> reader = openReader(bytes);
    QDomDocument document;
    QString reason;
    int line = 0;
    int column = 0;
    if (!document.setContent(reader.get(), false, &reason, &line, &column))
        throw ParseError(reason, line, SourceText(bytes).line(line));
    return document;
}

} // namespace

XmlDocument::XmlDocument(QObject* owner)
    : QObject(owner) {}

void XmlDocument::loadFromFile(const QString& fileName) {
    fileName_ = fileName;
    active_ = false;
    document_ = QDomDocument();
    // Parsed apart and taken over only when complete: Qt leaves what it built up to an error in
    // the document.
    QDomDocument loaded = parse(readFile(fileName));
    document_ = std::move(loaded);
    active_ = true;
}

void XmlDocument::activate() {
    document_ = QDomDocument();
    active_ = true;
}

QDomElement XmlDocument::appendDocumentElement(const QString& tagName) {
    if (!active_)
        throw std::logic_error("The XML document is not active");
    if (!document_.documentElement().isNull())
        throw std::logic_error("The XML document already has a document element");
    QDomElement element = document_.createElement(tagName);
    document_.appendChild(element);
    return element;
}

} // namespace xml
