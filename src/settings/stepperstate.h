#pragma once

#include <QObject>
#include <QString>

// What a stepper control draws: its value text, whether the value is marked
// invalid, and which buttons act. Built by the pane models; QML reads it.
class StepperState
{
    Q_GADGET
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool invalid MEMBER invalid)
    Q_PROPERTY(bool canDecrement MEMBER canDecrement)
    Q_PROPERTY(bool canIncrement MEMBER canIncrement)
public:
    QString text;
    bool invalid = false;
    bool canDecrement = false;
    bool canIncrement = false;

    bool operator==(const StepperState &) const = default;
};

// A row's caption and whether it is tinted as a warning (amber) instead of
// the usual faint caption colour.
class RowCaption
{
    Q_GADGET
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool warns MEMBER warns)
public:
    QString text;
    bool warns = false;

    bool operator==(const RowCaption &) const = default;
};
