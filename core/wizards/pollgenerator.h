#pragma once
// Builds the pieces of the poll wizard's two kinds of form from the values as typed.

#include <QString>
#include <QStringList>

#include <array>

struct RatingPoll {
    QString address;
    QString subject;
    QString title;
    std::array<QString, 5> answers; // an empty one is left out; the first is preselected
    bool table = true;
    QString sendCaption;
};

struct OpinionPoll {
    QString address;
    QString subject;
    QString title;
    QString opinion;
    QString columns;
    QString rows;
    QString wrap; // the wrap attribute's value
    QString sender;
    QString senderLength;
    bool senderItem = true;
    bool clearButton = true;
    bool table = true;
    QString clearCaption;
    QString sendCaption;
};

struct WrapMethod {
    const char *caption;
    const char *value;
};

// The items of the line-wrap list, in order, with the wrap value of each.
const std::array<WrapMethod, 3> &wrapMethods();

// One piece for each insertion, in order.
QStringList ratingPollPieces(const RatingPoll &poll);
QStringList opinionPollPieces(const OpinionPoll &poll);
