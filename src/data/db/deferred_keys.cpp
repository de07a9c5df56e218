/*
 * Moves the plain KEY lines out of a printed CREATE TABLE so that a dump's rows load before those
 * indexes exist, then adds them back with one ALTER TABLE. DeferredKeysRunner keeps that ALTER in
 * pending_. It executes it when a statement comes that keepsKeysDeferred rejects, at finish, or
 * after a failure. A statement that deferSecondaryKeys cannot split runs unchanged.
 */
#include "data/db/deferred_keys.h"

#include <cctype>
#include <vector>

#include "data/db/connection.h"
#include "data/db/error.h"

namespace tarvo::db {
namespace {

// Only the text is folded to upper case, so the prefix must already be given in upper case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// The statement without a leading version comment opening ("/*!40000 ALTER ..." reads as "ALTER ...").
std::string_view withoutVersionComment(std::string_view statement) {
    if (!statement.starts_with("/*!")) return statement;
    size_t at = 3;
    while (at < statement.size() && std::isdigit(static_cast<unsigned char>(statement[at]))) ++at;
    while (at < statement.size() && std::isspace(static_cast<unsigned char>(statement[at]))) ++at;
    return statement.substr(at);
}

// These are the statements that fill the table just created. Anything else, such as ENABLE KEYS or
// the next CREATE TABLE, makes the runner add the pending keys first.
bool keepsKeysDeferred(std::string_view statement) {
    const std::string_view text = withoutVersionComment(statement);
    for (std::string_view prefix : {"INSERT ", "INSERT\n", "REPLACE ", "SET ", "LOCK TABLES "})
        if (startsWithNoCase(text, prefix)) return true;
    return startsWithNoCase(text, "ALTER TABLE ") && text.find(" DISABLE KEYS") != std::string_view::npos;
}

// Keeps every piece: "a\nb\n" gives "a", "b" and "", so a trailing newline fails the closing-line
// check below.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    for (size_t start = 0;;) {
        const size_t end = text.find('\n', start);
        out.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return out;
        start = end + 1;
    }
}

}  // namespace

std::optional<DeferredKeys> deferSecondaryKeys(std::string_view statement) {
    if (!statement.starts_with("CREATE TABLE `")) return std::nullopt;
    const std::vector<std::string_view> all = lines(statement);
    // Head line, at least one column, closing line.
    if (all.size() < 3 || !all.front().ends_with(" (") || !all.back().starts_with(")")) return std::nullopt;
    const std::string_view tail = all.back();
    if (tail.find("PARTITION") != std::string_view::npos) return std::nullopt;
    // The name keeps its backticks. "CREATE TABLE `t` (" is 18 characters, and substr(13, 3) drops
    // the 13-character head and the " (", leaving "`t`".
    const std::string_view name = all.front().substr(13, all.front().size() - 15);

    std::vector<std::string_view> kept, keys;
    for (size_t i = 1; i + 1 < all.size(); ++i) {
        std::string_view line = all[i];
        const bool last = i + 2 == all.size();
        // Every item on a line of its own, separated by commas: anything else is not the printed form.
        if (!line.starts_with("  ") || line.ends_with(",") == last) return std::nullopt;
        if (!last) line.remove_suffix(1);
        if (line.starts_with("  CONSTRAINT ") || line.find("FOREIGN KEY") != std::string_view::npos)
            return std::nullopt;
        (line.starts_with("  KEY `") ? keys : kept).push_back(line);
    }
    if (keys.empty() || kept.empty()) return std::nullopt;
    // The server refuses a counter column that does not lead a key the table keeps.
    for (std::string_view line : kept) {
        if (!line.starts_with("  `") || line.find(" AUTO_INCREMENT") == std::string_view::npos) continue;
        // For "  `id` int NOT NULL AUTO_INCREMENT" the closing backtick is at 5, so substr(2, 4)
        // is "`id`" and leading is "(`id`". When a kept PRIMARY or UNIQUE key contains it followed
        // by "," or ")", the column is that key's first.
        const std::string leading = "(" + std::string(line.substr(2, line.find('`', 3) - 1));
        bool led = false;
        for (std::string_view key : kept)
            if ((key.starts_with("  PRIMARY KEY (") || key.starts_with("  UNIQUE KEY ")) &&
                (key.find(leading + ",") != std::string_view::npos || key.find(leading + ")") != std::string_view::npos))
                led = true;
        if (!led) return std::nullopt;
    }

    DeferredKeys deferred;
    deferred.create = std::string(all.front());
    for (size_t i = 0; i < kept.size(); ++i) {
        deferred.create += '\n';
        deferred.create += kept[i];
        if (i + 1 < kept.size()) deferred.create += ',';
    }
    deferred.create += '\n';
    deferred.create += tail;
    deferred.addKeys = "ALTER TABLE " + std::string(name);
    for (size_t i = 0; i < keys.size(); ++i) {
        // Keys keep their order and lose their two-space indent: "ALTER TABLE `t` ADD KEY `a`
        // (`x`), ADD KEY `b` (`y`)".
        deferred.addKeys += i ? ", ADD " : " ADD ";
        deferred.addKeys += keys[i].substr(2);
    }
    return deferred;
}

void DeferredKeysRunner::run(const std::string& statement) {
    try {
        // A deferrable CREATE TABLE is never a keep statement, so pending_ is always emptied here
        // before a new deferral replaces it.
        if (!pending_.empty() && !keepsKeysDeferred(statement)) addPendingKeys();
        if (auto deferred = deferSecondaryKeys(statement)) {
            connection_.execute(deferred->create);
            pending_ = std::move(deferred->addKeys);
        } else {
            connection_.execute(statement);
        }
    } catch (const DbError&) {
        // The table gets its indexes even when an unrelated statement failed. A failure here is
        // dropped, so the original error is the one rethrown.
        try {
            if (!pending_.empty()) addPendingKeys();
        } catch (const DbError&) {
            // The first failure is the one to report.
        }
        throw;
    }
}

void DeferredKeysRunner::finish() {
    if (!pending_.empty()) addPendingKeys();
}

void DeferredKeysRunner::addPendingKeys() {
    // pending_ is emptied before executing, so a failing ALTER is not tried a second time by run's
    // catch block.
    const std::string statement = std::move(pending_);
    pending_.clear();
    connection_.execute(statement);
}

}  // namespace tarvo::db
