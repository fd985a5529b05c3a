/*
 * A dialog that shows a file's or folder's name, location, type, size, dates, owner and permission
 * string, each as a selectable label. For a folder, the size is counted on a separate thread with
 * FileOperations::totalSize. The result is posted back through the application object to a guarded
 * label pointer, and destroying the dialog sets the shared cancel flag. The dialog deletes itself
 * on close.
 */
#include "files/propertiesdialog.h"

#include "files/model/sizetext.h"
#include "platform/fileoperations.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QPointer>
#include <QThread>

namespace {

// Owner, group and others, each as read, write and execute; mode 0644 gives "rw-r--r--".
QString permissionText(QFile::Permissions p) {
    const auto bit = [p](QFile::Permission flag, char c) {
        return p & flag ? QLatin1Char(c) : QLatin1Char('-');
    };
    QString s;
    s += bit(QFile::ReadOwner, 'r');
    s += bit(QFile::WriteOwner, 'w');
    s += bit(QFile::ExeOwner, 'x');
    s += bit(QFile::ReadGroup, 'r');
    s += bit(QFile::WriteGroup, 'w');
    s += bit(QFile::ExeGroup, 'x');
    s += bit(QFile::ReadOther, 'r');
    s += bit(QFile::WriteOther, 'w');
    s += bit(QFile::ExeOther, 'x');
    return s;
}

QString dateText(const QDateTime& time) {
    const QLocale locale;
    return locale.toString(time.date(), QLocale::LongFormat) + QStringLiteral(", ") +
           time.time().toString(QStringLiteral("HH:mm:ss"));
}

QString sizeLine(qint64 bytes) {
    return QStringLiteral("%1 (%2 bytes)").arg(SizeText::format(bytes), QLocale().toString(bytes));
}

} // namespace

PropertiesDialog::PropertiesDialog(const QString& path, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PropertiesDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    const QFileInfo info(path);
    // fileName is empty for a path ending in a slash such as "/", so the title then shows the
    // whole path.
    setWindowTitle(QStringLiteral("Properties: %1").arg(info.fileName().isEmpty() ? path : info.fileName()));
    setMinimumWidth(460);
    auto* form = new QFormLayout(this);
    form->setSizeConstraint(QLayout::SetMinimumSize);
    const auto add = [form, this](const QString& label, const QString& value) {
        auto* l = new QLabel(value, this);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setMinimumWidth(300);
        form->addRow(label, l);
        return l;
    };
    add(QStringLiteral("Name:"), info.fileName());
    add(QStringLiteral("Location:"), QDir::toNativeSeparators(info.absolutePath()));
    const QMimeDatabase db;
    add(QStringLiteral("Type:"),
        info.isDir() ? QStringLiteral("Folder") : db.mimeTypeForFile(info).comment());
    if (info.isSymLink())
        add(QStringLiteral("Link to:"), QDir::toNativeSeparators(info.symLinkTarget()));
    if (info.isDir()) {
        sizeLabel_ = add(QStringLiteral("Size:"), QStringLiteral("Counting..."));
        // The flag is shared with the thread, so it outlives the dialog.
        cancel_ = std::make_shared<std::atomic_bool>(false);
        QPointer<QLabel> label(sizeLabel_);
        auto* thread = QThread::create([path, cancel = cancel_, label] {
            const qint64 total = FileOperations::totalSize(QFile::encodeName(path), cancel.get());
            // After a cancel, nothing is posted.
            if (*cancel)
                return;
            // The label may be gone by then; the application object outlives both.
            QMetaObject::invokeMethod(
                qApp,
                [label, total] {
                    // The QPointer turns null once the label has been deleted with the dialog.
                    if (label)
                        label->setText(sizeLine(total));
                },
                Qt::QueuedConnection);
        });
        // The thread deletes itself when it finishes; the dialog never waits for it.
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        thread->start();
    } else {
        add(QStringLiteral("Size:"), sizeLine(info.size()));
    }
    add(QStringLiteral("Modified:"), dateText(info.lastModified()));
    add(QStringLiteral("Accessed:"), dateText(info.lastRead()));
    // The row is left out when the file system gives no valid birth time.
    if (info.birthTime().isValid())
        add(QStringLiteral("Created:"), dateText(info.birthTime()));
    add(QStringLiteral("Owner:"), QStringLiteral("%1 (%2)").arg(info.owner(), info.group()));
    add(QStringLiteral("Permissions:"), permissionText(info.permissions()));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

PropertiesDialog::~PropertiesDialog() {
    // The flag exists only for folders, where a count may still be running.
    if (cancel_)
        *cancel_ = true;
}

void PropertiesDialog::showFor(QWidget* parent, const QString& path) {
    auto* dialog = new PropertiesDialog(path, parent);
    // Shown without exec, so this returns at once; WA_DeleteOnClose frees the dialog when it
    // closes.
    dialog->show();
}
