#pragma once
// Readable accounts of what a markup model holds, for tests to compare.

#include "core/markup/markupmodel.h"

#include <QStringList>

namespace MarkupDump {

inline QString kindOf(const MarkupModel &model, const MarkupModel::Piece &piece)
{
    const auto within = [&](const QString &kind) {
        return piece.element == MarkupModel::noElement ? kind : kind + u'(' + model.nameOf(piece.element) + u')';
    };
    switch (piece.kind) {
    case MarkupModel::Kind::Text:
        return within(QStringLiteral("text"));
    case MarkupModel::Kind::RawText:
        return within(QStringLiteral("raw"));
    case MarkupModel::Kind::StartTag:
        return u'<' + model.tagName(piece.tag);
    case MarkupModel::Kind::EndTag:
        return QStringLiteral("</") + model.tagName(piece.tag);
    case MarkupModel::Kind::Comment:
        return QStringLiteral("comment");
    case MarkupModel::Kind::BogusComment:
        return QStringLiteral("bogus");
    case MarkupModel::Kind::Doctype:
        return QStringLiteral("doctype");
    case MarkupModel::Kind::Reference:
        return QStringLiteral("&");
    }
    return {};
}

// Each piece as its kind and its text in brackets.
inline QString pieces(const MarkupModel &model, const QString &text, int from = 0, int to = -1)
{
    QStringList out;
    for (const MarkupModel::Piece &piece : model.pieces(from, to < 0 ? int(text.size()) : to))
        out << kindOf(model, piece) + u'[' + text.mid(piece.start, piece.end - piece.start) + u']';
    return out.join(u' ');
}

// The elements as names with their contents in brackets (void ones without);
// "!" marks an element left unclosed, "/name!" an end tag that closes nothing.
inline QString elements(const MarkupModel &model)
{
    std::vector<int> open; // element ends
    QString text;
    const auto closeUpTo = [&](int pos) {
        while (!open.empty() && open.back() <= pos) {
            text += u')';
            open.pop_back();
        }
    };
    for (int k = 0; k < model.tagCount(); ++k) {
        const Markup::Tag tag = model.tag(k);
        closeUpTo(tag.start);
        if (tag.has(Markup::TagFlag::Unfinished))
            continue;
        const auto add = [&](const QString &item) {
            if (!text.isEmpty() && !text.endsWith(u'('))
                text += u' ';
            text += item;
        };
        if (tag.kind == Markup::TagKind::End) {
            if (tag.has(Markup::TagFlag::Stray))
                add(u'/' + model.tagName(k) + u'!');
            closeUpTo(tag.end);
            continue;
        }
        const MarkupModel::Element element = model.element(k);
        add(model.tagName(k) + (element.unclosed ? QStringLiteral("!") : QString()));
        if (!element.isVoid) {
            text += u'(';
            open.push_back(element.end);
        }
    }
    closeUpTo(INT_MAX);
    return text;
}

// The mistakes among the tags, each as its text after a mark: "!" for a
// start tag left unclosed, "?" for an end tag closing nothing, "~" for one
// closing an element of another name.
inline QString mistakes(const MarkupModel &model, const QString &text)
{
    QStringList out;
    for (const MarkupModel::Mistake &mistake : model.mistakesIn(0, int(text.size()))) {
        const Markup::Tag tag = model.tag(mistake.tag);
        const char16_t mark = mistake.kind == MarkupModel::Mistake::Kind::Unclosed ? u'!'
            : mistake.kind == MarkupModel::Mistake::Kind::ClosesNothing            ? u'?'
                                                                                    : u'~';
        out << QChar(mark) + text.mid(tag.start, tag.end - tag.start);
    }
    return out.join(u' ');
}

// Everything the model holds, for comparing two models of one text.
inline QString all(const MarkupModel &model, const QString &text)
{
    QStringList tags;
    for (int k = 0; k < model.tagCount(); ++k) {
        const Markup::Tag tag = model.tag(k);
        tags << QStringLiteral("%1@%2-%3 name to %4 flags %5 partner %6 low %7")
                    .arg((tag.kind == Markup::TagKind::End ? QStringLiteral("/") : QString()) + model.tagName(k))
                    .arg(tag.start)
                    .arg(tag.end)
                    .arg(tag.nameEnd)
                    .arg(tag.flags)
                    .arg(tag.partner)
                    .arg(tag.low);
    }
    return pieces(model, text) + u'\n' + tags.join(u'\n');
}

} // namespace MarkupDump
