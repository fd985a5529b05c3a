#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QListWidget;

// "Open with...": the programs of the desktop's application entries that declare the file's type
// (others below them), started with the file as one argument, never through a shell.
class OpenWithDialog final : public QDialog {
    Q_OBJECT
public:
    struct Program {
        QString name;
        QString exec; // the Exec line of the entry
        bool handlesType = false;
    };

    // Shows the chooser and starts the chosen program; false when cancelled or nothing could start.
    static bool openWith(const QString& path, QWidget* parent);

    static QList<Program> programsFor(const QString& path);
    // The argument list of an Exec line with the file put in for its field codes; empty when unusable.
    static QStringList commandFor(const QString& exec, const QString& path);

private:
    OpenWithDialog(const QList<Program>& programs, const QString& path, QWidget* parent);

    QListWidget* list_ = nullptr;
};
