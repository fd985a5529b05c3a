/*
 * Holds the program's one spell checker, which is loaded on a worker thread at the first
 * requestLoad, and answers word checks and suggestions from it. When the load finishes, the result
 * is stored and ready is emitted on this object's thread. Until then isCorrect says true, and
 * suggestions and languages are empty.
 */
#include "text/spellservice.h"

#include "platform/spellchecker.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace {
// Words differ only so much in one sitting; past this the remembered answers start afresh.
constexpr qsizetype kMaxRemembered = 200'000;
} // namespace

SpellService::SpellService(QObject* parent) : QObject(parent) {}

SpellService& SpellService::instance() {
    static QPointer<SpellService> service;
    if (!service)
        service = new SpellService(QCoreApplication::instance());
    return *service;
}

void SpellService::requestLoad() {
    // Once loading has started or finished, later calls start nothing.
    if (loading_ || checker_)
        return;
    loading_ = true;
    auto* watcher = new QFutureWatcher<std::shared_ptr<SpellChecker>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        checker_ = watcher->result();
        loading_ = false;
        watcher->deleteLater();
        Q_EMIT ready();
    });
    watcher->setFuture(QtConcurrent::run([] { return std::shared_ptr<SpellChecker>(loadSpellChecker()); }));
}

bool SpellService::isAvailable() const {
    return checker_ && checker_->isAvailable();
}

QStringList SpellService::languages() const {
    return checker_ ? checker_->languages() : QStringList();
}

bool SpellService::isCorrect(const QString& word, const QString& language) {
    if (!checker_)
        return true;
    // Keyed per language, so "en:hat" and "es:hat" are remembered apart.
    const QString key = language + u':' + word;
    const auto it = known_.constFind(key);
    if (it != known_.cend())
        return *it;
    // A full table is emptied at once, not trimmed, before the new answer goes in.
    if (known_.size() >= kMaxRemembered)
        known_.clear();
    const bool correct = checker_->check(word, language);
    known_.insert(key, correct);
    return correct;
}

QStringList SpellService::suggestions(const QString& word, const QString& language) {
    if (!checker_)
        return {};
    // mid keeps the first eight when the checker returns more.
    return checker_->suggest(word, language).mid(0, kMaxSuggestions);
}
