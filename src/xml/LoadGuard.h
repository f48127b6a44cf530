#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace xml {

// Refuses a document that would cost far more to load than a settings document ever should, before
// the DOM is built. Qt's parser stops a single entity from expanding beyond a few thousand
// characters, but not thousands of references to one long entity, nor a default attribute
// repeated on every element, nor deep nesting, which makes building the DOM take time that grows
// with the cube of the depth; and its handling of many attributes on one element grows with the
// square of their number, which only the size limit bounds. A refusal is a ParseError like the
// parser's own.
class LoadGuard {
public:
    static constexpr qsizetype maxFileBytes = 64 * 1024;
    static constexpr int maxDepth = 256;
    // Elements, attributes (those filled in from the DTD included), text, comments, processing
    // instructions and declarations: each is a node of the DOM, and nodes are what take memory.
    static constexpr qint64 maxNodes = 2048;
    // The characters of names, text and attribute values once every entity is expanded.
    static constexpr qint64 maxCharacters = 256 * 1024;

    // Throws ParseError when the document is over a limit. A document that is not well-formed
    // passes as long as it stays within the limits up to its error, so that the parser reports it.
    static void check(const QByteArray& bytes);
};

} // namespace xml
