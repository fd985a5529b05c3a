#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>

#include <memory>

class SpellChecker;

// The program's one set of spelling dictionaries, shared by every text box that checks spelling. They
// load on a worker thread when first asked for; until then nothing counts as misspelled.
class SpellService final : public QObject {
    Q_OBJECT
public:
    static SpellService& instance();

    // Starts loading the dictionaries unless that has begun.
    void requestLoad();
    bool isReady() const { return checker_ != nullptr; }
    // Ready, with at least one dictionary installed.
    bool isAvailable() const;
    QStringList languages() const;

    // Remembered per word, so scrolling back and forth asks the dictionary once.
    bool isCorrect(const QString& word, const QString& language);
    // At most eight.
    QStringList suggestions(const QString& word, const QString& language);

    static constexpr int kMaxSuggestions = 8;

Q_SIGNALS:
    void ready();

private:
    explicit SpellService(QObject* parent);

    std::shared_ptr<SpellChecker> checker_;
    bool loading_ = false;
    QHash<QString, bool> known_; // "language:word"
};
