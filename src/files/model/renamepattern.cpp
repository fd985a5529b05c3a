/*
 * Builds new names for a batch rename and orders the renames so that none overwrites another.
 * nameFor assembles prefix, first counter, middle, second counter, suffix and extension, taking
 * kept parts as raw bytes and typed parts through RawPath::fromText. RenamePlan::make refuses the
 * whole batch on an escaping name, a duplicate target or an existing file outside the batch. It
 * then orders the steps so a file whose target is another batch file's current name is renamed
 * after that file, and refuses name cycles.
 */
#include "files/model/renamepattern.h"

#include "files/model/rawpath.h"

#include <QHash>

namespace {

QString converted(const QString& text, RenamePattern::Case letterCase) {
    switch (letterCase) {
    case RenamePattern::Case::Upper:
        return text.toUpper();
    case RenamePattern::Case::Lower:
        return text.toLower();
    case RenamePattern::Case::FirstUpper:
        // Only the first character is upper-cased; the rest keeps its case.
        return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
    case RenamePattern::Case::Keep:
        break;
    }
    return text;
}

QByteArray counterText(const RenamePattern::Counter& counter, qsizetype index) {
    // index is the file's position in the batch: start 10 and step 5 give 10, 15, 20. A counter
    // that is off adds nothing.
    return counter.on ? QByteArray::number(counter.start + counter.step * qint64(index)) : QByteArray();
}

// Why `name` cannot be a new name in its folder; empty when it can.
QString escapeProblem(const QByteArray& name) {
    if (name.isEmpty())
        return QStringLiteral("the new name would be empty");
    // These names would point outside the folder or cannot be stored as a file name.
    if (name == "." || name == ".." || name.contains('/') || name.contains('\0'))
        return QStringLiteral("the new name \"%1\" would move it out of its folder").arg(shownName(name));
    return {};
}

} // namespace

QString RenamePattern::example() const {
    // Counters are shown as "1", the first value a user would expect, and the extension follows a
    // dot.
    return QStringLiteral("Example: ") + prefix + (first.on ? QStringLiteral("1") : QString()) + newName +
           (second.on ? QStringLiteral("1") : QString()) + suffix + QLatin1Char('.') + extension;
}

QByteArray RenamePattern::nameFor(const QByteArray& fileName, qsizetype index) const {
    const NameParts own = NameParts::of(fileName);
    // Case conversion applies only to the typed new name; a kept base stays byte for byte.
    const QByteArray middle = keepFileName ? own.base : RawPath::fromText(converted(newName, letterCase));
    // A replaced extension always gets a dot, so an empty extension leaves the name ending in ".".
    const QByteArray ext = keepExtension ? own.extension : QByteArray('.' + RawPath::fromText(extension));
    return RawPath::fromText(prefix) + counterText(first, index) + middle + counterText(second, index) +
           RawPath::fromText(suffix) + ext;
}

NameParts NameParts::of(const QByteArray& fileName) {
    // No dot, or only a leading one, leaves the whole name as base: ".bashrc" has no extension,
    // while "a.tar.gz" splits into "a.tar" and ".gz".
    const qsizetype dot = fileName.lastIndexOf('.');
    if (dot <= 0)
        return {fileName, {}};
    return {fileName.left(dot), fileName.mid(dot)};
}

RenamePlan RenamePlan::make(const QList<QByteArray>& paths, const RenamePattern& pattern) {
    RenamePlan plan;
    // Each refusal returns at once with no steps, so a plan is either complete or empty.
    const auto refuse = [&plan](const QString& why) {
        plan.steps.clear();
        plan.refusal = QStringLiteral("Nothing was renamed: ") + why + QLatin1Char('.');
        return plan;
    };
    QList<Step> steps;
    QHash<QByteArray, qsizetype> stepBySource;
    QHash<QByteArray, QByteArray> sourceByTarget;
    QHash<QByteArray, bool> inBatch;
    // Keys are cleaned paths, so a target that is another batch file's current name is not taken
    // for an outside file it would overwrite.
    for (const QByteArray& path : paths)
        inBatch.insert(RawPath::clean(path), true);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QByteArray source = RawPath::clean(paths[i]);
        const QByteArray folder = RawPath::parent(source);
        const QByteArray from = RawPath::fileName(source);
        const QByteArray to = pattern.nameFor(from, i);
        if (const QString problem = escapeProblem(to); !problem.isEmpty())
            return refuse(QStringLiteral("for \"%1\" ").arg(shownName(from)) + problem);
        const QByteArray target = RawPath::child(folder, to);
        // Recorded before the unchanged check, so another file cannot take the name of a file that
        // keeps its own.
        if (const auto other = sourceByTarget.constFind(target); other != sourceByTarget.cend())
            return refuse(QStringLiteral("\"%1\" and \"%2\" would both be named \"%3\"")
                              .arg(shownName(RawPath::fileName(*other)), shownName(from), shownName(to)));
        sourceByTarget.insert(target, source);
        if (target == source) {
            ++plan.unchanged;
            continue;
        }
        // info follows links and counts a dangling link as existing, so such a link is not
        // overwritten either.
        if (!inBatch.contains(target) && RawPath::info(target).exists)
            return refuse(QStringLiteral("\"%1\" already exists, renaming \"%2\" would overwrite it")
                              .arg(shownName(to), shownName(from)));
        stepBySource.insert(source, steps.size());
        steps.append({folder, from, to});
    }

    // A target that is another file's current name waits until that file has moved on; names that
    // go round in a circle cannot be freed that way.
    enum class Mark { New, Visiting, Done };
    QList<Mark> marks(steps.size(), Mark::New);
    // From each step, the chain follows the step whose source is this step's target, until it
    // reaches a free target (-1) or a marked step. The chain is appended in reverse, so the step
    // with the free target goes first: for a→b and b→c with c free, the plan runs b→c, then a→b.
    for (qsizetype start = 0; start < steps.size(); ++start) {
        QList<qsizetype> chain;
        qsizetype at = start;
        while (at >= 0 && marks[at] == Mark::New) {
            marks[at] = Mark::Visiting;
            chain.append(at);
            at = stepBySource.value(RawPath::child(steps[at].folder, steps[at].to), -1);
        }
        // Reaching a step still marked Visiting means a cycle, such as a→b and b→a. A chain that
        // reaches a Done step stops normally, because that step is already earlier in the plan.
        if (at >= 0 && marks[at] == Mark::Visiting)
            return refuse(QStringLiteral("\"%1\" and \"%2\" would swap names")
                              .arg(shownName(steps[at].from), shownName(steps[at].to)));
        for (auto it = chain.crbegin(); it != chain.crend(); ++it) {
            marks[*it] = Mark::Done;
            plan.steps.append(steps[*it]);
        }
    }
    return plan;
}

QString shownName(const QByteArray& name) {
    // Decoding and then replacing control characters keeps names in messages on one line.
    return oneLine(RawPath::text(name));
}

QString oneLine(QString text) {
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control)
            c = QChar::ReplacementCharacter;
    return text;
}
