#include "LoadGuard.h"

#include "DocumentReader.h"
#include "ParseError.h"
#include "SourceText.h"

#include <QHash>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <memory>
#include <vector>

namespace xml {

namespace {

QString tooLarge() {
    return QStringLiteral("Document is larger than the limit of %1 bytes.")
        .arg(LoadGuard::maxFileBytes);
}

QString tooDeep() {
    return QStringLiteral("Elements are nested deeper than the limit of %1 levels.")
        .arg(LoadGuard::maxDepth);
}

QString tooManyNodes() {
    return QStringLiteral("Document has more nodes than the limit of %1.").arg(LoadGuard::maxNodes);
}

QString tooManyCharacters() {
    return QStringLiteral("Document expands to more characters than the limit of %1.")
        .arg(LoadGuard::maxCharacters);
}

// Counts saturate just above the limit, so no sum can overflow.
constexpr qint64 saturated = LoadGuard::maxCharacters + 1;

qint64 saturatingAdd(qint64 a, qint64 b) {
    return std::min(saturated, a + b);
}

bool isPredefined(QStringView name) {
    return name == u"lt" || name == u"gt" || name == u"amp" || name == u"apos" || name == u"quot";
}

// A general entity reference "&name;" starting at `position`: the name, or nothing for a character
// reference or a lone ampersand. The search for the semicolon stops at the first character that
// cannot be part of a name, so that a run of ampersands is scanned once, not once for each.
QStringView referenceAt(QStringView text, qsizetype position, qsizetype* end) {
    qsizetype i = position + 1;
    if (i >= text.size() || text.at(i) == u'#')
        return {};
    for (; i < text.size() && text.at(i) != u';'; ++i) {
        const QChar c = text.at(i);
        if (c.isSpace() || c == u'&' || c == u'<' || c == u'>' || c == u'"' || c == u'\'')
            return {};
    }
    if (i >= text.size() || i == position + 1)
        return {};
    *end = i + 1;
    return text.sliced(position + 1, i - position - 1);
}

// How many characters each internal entity of the DTD expands to, references to other entities
// included. Worked out without recursion: a chain of thousands of entities is legal.
class EntitySizes {
public:
    explicit EntitySizes(const QXmlStreamEntityDeclarations& declarations) {
        for (const QXmlStreamEntityDeclaration& declaration : declarations) {
            if (!declaration.systemId().isEmpty() || !declaration.publicId().isEmpty())
                continue; // external: Qt's parser never fetches it
            const QString name = declaration.name().toString();
            if (!index_.contains(name)) {
                index_.insert(name, static_cast<qsizetype>(entities_.size()));
                Entity entity;
                entity.value = declaration.value().toString();
                entities_.push_back(std::move(entity));
            }
        }
        for (Entity& entity : entities_)
            split(entity);
    }

    bool empty() const { return entities_.empty(); }

    // The expanded size of the entity `name`, or -1 when the DTD does not declare it internally.
    qint64 size(QStringView name) {
        const auto found = index_.constFind(name.toString());
        if (found == index_.cend())
            return -1;
        resolve(*found);
        return entities_[static_cast<std::size_t>(*found)].size;
    }

private:
    enum class State { Open, Visiting, Done };
    struct Entity {
        QString value;
        qint64 literal = 0;
        std::vector<qsizetype> references;
        State state = State::Open;
        qint64 size = 0;
    };

    void split(Entity& entity) {
        const QStringView value(entity.value);
        for (qsizetype i = 0; i < value.size();) {
            qsizetype end = i;
            if (value.at(i) == u'&') {
                const QStringView name = referenceAt(value, i, &end);
                const auto found = name.isEmpty() || isPredefined(name)
                                       ? index_.cend()
                                       : index_.constFind(name.toString());
                if (found != index_.cend()) {
                    entity.references.push_back(*found);
                    i = end;
                    continue;
                }
            }
            entity.literal = saturatingAdd(entity.literal, 1);
            ++i;
        }
    }

    // Post-order walk with an explicit stack. A cycle counts only its literal text: the parser
    // refuses a self-referencing entity on its own when it meets it.
    void resolve(qsizetype start) {
        if (entities_[static_cast<std::size_t>(start)].state == State::Done)
            return;
        struct Frame {
            qsizetype entity;
            std::size_t next;
        };
        std::vector<Frame> stack{{start, 0}};
        entities_[static_cast<std::size_t>(start)].state = State::Visiting;
        while (!stack.empty()) {
            Frame& frame = stack.back();
            Entity& entity = entities_[static_cast<std::size_t>(frame.entity)];
            if (frame.next < entity.references.size()) {
                const qsizetype child = entity.references[frame.next++];
                if (entities_[static_cast<std::size_t>(child)].state == State::Open) {
                    entities_[static_cast<std::size_t>(child)].state = State::Visiting;
                    stack.push_back({child, 0});
                }
                continue;
            }
            qint64 size = entity.literal;
            for (qsizetype child : entity.references) {
                const Entity& referenced = entities_[static_cast<std::size_t>(child)];
                if (referenced.state == State::Done)
                    size = saturatingAdd(size, referenced.size);
            }
            entity.size = size;
            entity.state = State::Done;
            stack.pop_back();
        }
    }

    QHash<QString, qsizetype> index_;
    std::vector<Entity> entities_;
};

[[noreturn]] void refuse(const QString& reason, const SourceText& source, qint64 line) {
    throw ParseError(reason, line, source.line(line));
}

// Qt's parser builds the whole expansion of an attribute value or of a run of text before it
// reports it, so their size has to be known from the references themselves before parsing.
void checkReferences(const QXmlStreamEntityDeclarations& declarations, const SourceText& source,
                     qsizetype from) {
    EntitySizes sizes(declarations);
    if (sizes.empty())
        return;
    const QStringView text(source.text());
    qint64 total = 0;
    for (qsizetype i = std::max<qsizetype>(from, 0); i < text.size(); ++i) {
        if (text.at(i) != u'&')
            continue;
        qsizetype end = i;
        const QStringView name = referenceAt(text, i, &end);
        if (name.isEmpty() || isPredefined(name))
            continue;
        const qint64 size = sizes.size(name);
        if (size < 0)
            continue;
        total = saturatingAdd(total, size);
        if (total > LoadGuard::maxCharacters)
            refuse(tooManyCharacters(), source, source.lineNumberAt(i));
        i = end - 1;
    }
}

void refuseSize(const QByteArray& bytes) {
    // The line quoted is the one the limit falls on.
    const SourceText prefix(bytes.left(LoadGuard::maxFileBytes));
    const qint64 line = prefix.lineNumberAt(prefix.text().size());
    refuse(tooLarge(), prefix, line);
}

} // namespace

void LoadGuard::check(const QByteArray& bytes) {
    if (bytes.size() > maxFileBytes)
        refuseSize(bytes);

    const SourceText source(bytes);
    // Configured as the DOM's own reader, so that both stop at the same error.
    const std::unique_ptr<QXmlStreamReader> owned = openReader(bytes);
    QXmlStreamReader& reader = *owned;
    qint64 nodes = 0;
    qint64 characters = 0;
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            nodes += 1 + reader.entityDeclarations().size() + reader.notationDeclarations().size();
            characters += reader.text().size();
            checkReferences(reader.entityDeclarations(), source, reader.characterOffset());
            break;
        case QXmlStreamReader::StartElement: {
            if (++depth > maxDepth)
                refuse(tooDeep(), source, reader.lineNumber());
            const QXmlStreamAttributes attributes = reader.attributes();
            nodes += 1 + attributes.size();
            characters += reader.qualifiedName().size();
            for (const QXmlStreamAttribute& attribute : attributes)
                characters += attribute.qualifiedName().size() + attribute.value().size();
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            // The DOM drops text that is only white space, unless it is a CDATA section.
            if (!reader.isWhitespace() || reader.isCDATA())
                ++nodes;
            characters += reader.text().size();
            break;
        case QXmlStreamReader::Comment:
            ++nodes;
            characters += reader.text().size();
            break;
        case QXmlStreamReader::ProcessingInstruction:
            ++nodes;
            characters += reader.processingInstructionTarget().size() +
                          reader.processingInstructionData().size();
            break;
        case QXmlStreamReader::EntityReference:
            ++nodes;
            characters += reader.name().size();
            break;
        case QXmlStreamReader::Invalid:
            return; // the parser reports this error itself
        default:
            break;
        }
        if (nodes > maxNodes)
            refuse(tooManyNodes(), source, reader.lineNumber());
        if (characters > maxCharacters)
            refuse(tooManyCharacters(), source, reader.lineNumber());
    }
}

} // namespace xml
