// Campaigns recorded, listed and edited, and report numbers issued, on the archive's own
// connection and in its transactions.
#include "archive/campaigns.h"

#include "analysis/exposure.h"
#include "archive/archive_connection.h"
#include "base/conversion_error.h"
#include "base/text_file.h"

#include <QCryptographicHash>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <pwd.h>
#include <unistd.h>

namespace talvex {

using namespace archive_sql;

namespace {

// The column order here fixes the indexes campaign_from reads, 0 to 16.
const char* const CampaignColumns =
    "id, probe, from_instant, to_instant, client, address, site, building, floor, room, "
    "operator_name, conditions, reference_level, schedule, notes, created_at, created_by";

Campaign campaign_from(const QSqlQuery& row) {
    Campaign c;
    c.id = row.value(0).toLongLong();
    // The probe is stored as UTF-8 and turned back into Windows-1252, the encoding Campaign keeps.
    c.probe = utf8_to_cp1252(s(row.value(1).toString()));
    c.from = row.value(2).toLongLong();
    c.to = row.value(3).toLongLong();
    std::string* texts[] = {&c.client, &c.address, &c.site,         &c.building,
                            &c.floor,  &c.room,    &c.operatorName, &c.conditions};
    for (int i = 0; i < 8; ++i)
        *texts[i] = s(row.value(4 + i).toString());
    // A NULL reference level leaves the optional empty, so the default level applies.
    if (!row.value(12).isNull())
        c.referenceLevel = row.value(12).toDouble();
    c.schedule = s(row.value(13).toString());
    c.notes = s(row.value(14).toString());
    c.createdAt = row.value(15).toLongLong();
    c.createdBy = s(row.value(16).toString());
    return c;
}

std::string trimmed(const std::string& text) {
    return s(q(text).trimmed());
}

// A campaign is whole: a probe, a client and a room, a period in order, a usable reference
// level and schedule; what the report would refuse later is refused when it is recorded.
void check_campaign(Campaign& c) {
    // The probe is trimmed by way of UTF-8 so that Qt's trimming handles its characters; only
    // probe, client and room are trimmed.
    c.probe = utf8_to_cp1252(trimmed(cp1252_to_utf8(c.probe)));
    c.client = trimmed(c.client);
    c.room = trimmed(c.room);
    if (c.probe.empty())
        throw ArchiveError("La campagne n'a pas de sonde");
    if (c.client.empty())
        throw ArchiveError("La campagne n'a pas de client");
    if (c.room.empty())
        throw ArchiveError("La campagne n'a pas de pièce");
    // A period whose start equals its end is accepted.
    if (c.from > c.to)
        throw ArchiveError("Le début de la période est postérieur à sa fin");
    // NaN, infinities, 0 and negative levels are refused; no level at all is accepted.
    if (c.referenceLevel && !(std::isfinite(*c.referenceLevel) && *c.referenceLevel > 0))
        throw ArchiveError("Le niveau de référence est un nombre de Bq/m³ supérieur à 0");
    if (!c.schedule.empty()) {
        try {
            // The schedule is parsed only to prove it reads; the loader's message is passed on as
            // an ArchiveError.
            parse_schedule(c.schedule);
        } catch (const ConversionError& error) {
            throw ArchiveError(error.what());
        }
    }
}

// Fifteen values in the order of the first fifteen columns of add's INSERT and of edit's SET list;
// probe_key is stored alongside the probe so that list can filter and sort on it.
QVariantList campaign_values(const Campaign& c) {
    QVariantList values{q(cp1252_to_utf8(c.probe)), q(cp1252_to_utf8(probe_key(c.probe))),
                        QVariant::fromValue<qlonglong>(c.from),
                        QVariant::fromValue<qlonglong>(c.to)};
    for (const std::string* text : {&c.client, &c.address, &c.site, &c.building, &c.floor, &c.room,
                                    &c.operatorName, &c.conditions})
        values << q(*text);
    // No level is written as a typed NULL double, which campaign_from reads back as an empty
    // optional.
    values << (c.referenceLevel ? QVariant(*c.referenceLevel)
                                : QVariant(QMetaType(QMetaType::Double)))
           << q(c.schedule) << q(c.notes);
    return values;
}

IssuedReport issued_from(const QSqlQuery& row) {
    IssuedReport r;
    r.id = row.value(0).toLongLong();
    r.year = row.value(1).toInt();
    r.sequence = row.value(2).toInt();
    r.version = row.value(3).toInt();
    if (!row.value(4).isNull())
        r.campaign = row.value(4).toLongLong();
    r.issuedAt = row.value(5).toLongLong();
    r.issuedBy = s(row.value(6).toString());
    r.sha256 = s(row.value(7).toString());
    return r;
}

// The year of `seconds` in local time, e.g. a number issued at 23:30 UTC on 31 December can
// already count in the next local year.
int local_year(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_year + 1900;
}

// `Connection`: the archive's own (private to it, hence deduced).
template <class Connection> Campaign find_campaign(Connection& d, std::int64_t id) {
    QSqlQuery row = d.run(
        QStringLiteral("SELECT %1 FROM campaigns WHERE id = ?").arg(QLatin1String(CampaignColumns)),
        {QVariant::fromValue<qlonglong>(id)}, "être lue");
    if (!row.next())
        throw ArchiveError("L'archive " + d.url() + " ne contient pas de campagne " +
                           std::to_string(id));
    return campaign_from(row);
}

} // namespace

std::int64_t CampaignRecords::add(const Campaign& campaign) {
    Campaign c = campaign;
    check_campaign(c);
    // A creation time of 0 and an empty creator both mean "not given", so the current time and
    // login_name() are filled in.
    if (c.createdAt == 0)
        c.createdAt = static_cast<std::int64_t>(std::time(nullptr));
    if (c.createdBy.empty())
        c.createdBy = login_name();
    MeasurementArchive::Impl& d = *archive_.impl_;
    const std::string doing = "enregistrer la campagne";
    return d.inTransaction(
        true,
        [&] {
            QSqlQuery inserted = d.run(
                QStringLiteral(
                    "INSERT INTO campaigns (probe, probe_key, from_instant, to_instant, client, "
                    "address, site, building, floor, room, operator_name, conditions, "
                    "reference_level, schedule, notes, created_at, created_by) VALUES (?, ?, ?, "
                    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"),
                campaign_values(c) +
                    QVariantList{QVariant::fromValue<qlonglong>(c.createdAt), q(c.createdBy)},
                doing);
            // RETURNING id yields the new row's id; no row back is reported as a failure to
            // record.
            if (!inserted.next())
                throw ArchiveError("L'archive " + d.url() + " n'a pas pu " + doing);
            return static_cast<std::int64_t>(inserted.value(0).toLongLong());
        },
        doing);
}

std::vector<Campaign> CampaignRecords::list(const CampaignFilter& filter) {
    MeasurementArchive::Impl& d = *archive_.impl_;
    // "1 = 1" lets each filter append " AND ..." without tracking whether it is the first.
    QString where = QStringLiteral(" WHERE 1 = 1");
    QVariantList values;
    if (filter.probe) {
        where += QStringLiteral(" AND probe_key = ?");
        // The key is computed the same way as in campaign_values, so " 0142" finds the campaigns
        // stored for "142".
        values << q(cp1252_to_utf8(probe_key(*filter.probe)));
    }
    QSqlQuery rows = d.run(
        QStringLiteral("SELECT %1 FROM campaigns").arg(QLatin1String(CampaignColumns)) + where +
            QStringLiteral(" ORDER BY LENGTH(probe_key), probe_key, "
                           "from_instant, id"),
        values, "être lue");
    // The client compared here: the engines' own case folding stops at ASCII.
    const QString client = filter.client ? q(*filter.client).trimmed() : QString();
    std::vector<Campaign> found;
    while (rows.next()) {
        Campaign c = campaign_from(rows);
        // An empty or blank client filter keeps every row; otherwise the text is matched
        // case-insensitively by Qt, so "éLISE" finds "Élise".
        if (client.isEmpty() || q(c.client).contains(client, Qt::CaseInsensitive))
            found.push_back(std::move(c));
    }
    return found;
}

Campaign CampaignRecords::get(std::int64_t id) {
    MeasurementArchive::Impl& d = *archive_.impl_;
    return d.inTransaction(false, [&] { return find_campaign(d, id); });
}

Campaign CampaignRecords::edit(std::int64_t id, const CampaignChanges& changes) {
    MeasurementArchive::Impl& d = *archive_.impl_;
    const std::string doing = "modifier la campagne";
    return d.inTransaction(
        true,
        [&] {
            Campaign c = find_campaign(d, id);
            auto apply = [](auto& field, const auto& change) {
                if (change)
                    field = *change;
            };
            apply(c.probe, changes.probe);
            apply(c.from, changes.from);
            apply(c.to, changes.to);
            apply(c.client, changes.client);
            apply(c.address, changes.address);
            apply(c.site, changes.site);
            apply(c.building, changes.building);
            apply(c.floor, changes.floor);
            apply(c.room, changes.room);
            apply(c.operatorName, changes.operatorName);
            apply(c.conditions, changes.conditions);
            apply(c.schedule, changes.schedule);
            apply(c.notes, changes.notes);
            // Clearing comes before setting, so a change that gives both ends with the new level.
            if (changes.clearReference)
                c.referenceLevel.reset();
            if (changes.referenceLevel)
                c.referenceLevel = changes.referenceLevel;
            // The edited campaign is checked like a new one before the UPDATE runs, so an edit
            // that leaves it without probe, client or room is refused before anything is written;
            // the returned campaign is the trimmed one.
            check_campaign(c);
            d.run(QStringLiteral(
                      "UPDATE campaigns SET probe = ?, probe_key = ?, from_instant = ?, "
                      "to_instant = ?, client = ?, address = ?, site = ?, building = ?, floor = ?, "
                      "room = ?, operator_name = ?, conditions = ?, reference_level = ?, "
                      "schedule = ?, notes = ? WHERE id = ?"),
                  campaign_values(c) + QVariantList{QVariant::fromValue<qlonglong>(id)}, doing);
            return c;
        },
        doing);
}

std::vector<IssuedReport> CampaignRecords::issued(std::optional<std::int64_t> campaign) {
    MeasurementArchive::Impl& d = *archive_.impl_;
    QSqlQuery rows = d.run(
        QStringLiteral("SELECT id, year, sequence, version, campaign_id, issued_at, issued_by, "
                       "sha256 FROM report_numbers") +
            (campaign ? QStringLiteral(" WHERE campaign_id = ?") : QString()) +
            QStringLiteral(" ORDER BY id"),
        campaign ? QVariantList{QVariant::fromValue<qlonglong>(*campaign)} : QVariantList{},
        "être lue");
    std::vector<IssuedReport> found;
    while (rows.next())
        found.push_back(issued_from(rows));
    return found;
}

ReportNumberIssue::ReportNumberIssue(MeasurementArchive& archive,
                                     std::optional<std::int64_t> campaign,
                                     const std::string& issuedBy, std::int64_t issuedAt)
    : archive_(archive) {
    MeasurementArchive::Impl& d = *archive_.impl_;
    const std::string doing = "attribuer un numéro de rapport";
    issued_.campaign = campaign;
    issued_.issuedAt = issuedAt;
    issued_.issuedBy = issuedBy;
    // The write transaction opened here stays open past the constructor; open_ makes the
    // destructor roll it back if record never commits.
    d.beginWrite(doing);
    open_ = true;
    try {
        // Another program issuing a number waits here until this one is recorded or given
        // back (SQLite: the write transaction already holds the whole file).
        if (!d.sqlite())
            d.exec(QStringLiteral("LOCK TABLE report_numbers IN EXCLUSIVE MODE"), doing);
        if (campaign) {
            find_campaign(d, *campaign);
            QSqlQuery earlier = d.run(
                QStringLiteral("SELECT year, sequence, MAX(version) FROM report_numbers WHERE "
                               "campaign_id = ? GROUP BY year, sequence ORDER BY MAX(id) DESC"),
                {QVariant::fromValue<qlonglong>(*campaign)}, doing);
            if (earlier.next()) {
                issued_.year = earlier.value(0).toInt();
                issued_.sequence = earlier.value(1).toInt();
                issued_.version = earlier.value(2).toInt() + 1;
                return;
            }
        }
        issued_.year = local_year(issuedAt);
        QSqlQuery last =
            d.run(QStringLiteral("SELECT MAX(sequence) FROM report_numbers WHERE year = ?"),
                  {issued_.year}, doing);
        // MAX over no rows gives one NULL row, so a year with no number yet starts at 1; a last
        // sequence of 41 gives 42.
        issued_.sequence = last.next() && !last.value(0).isNull() ? last.value(0).toInt() + 1 : 1;
        issued_.version = 1;
    } catch (...) {
        // On failure the transaction is rolled back at once and open_ cleared, so the destructor
        // does not roll back a second time.
        d.rollback();
        open_ = false;
        throw;
    }
}

ReportNumberIssue::~ReportNumberIssue() {
    if (open_)
        archive_.impl_->rollback();
}

void ReportNumberIssue::record(const std::string& sha256) {
    MeasurementArchive::Impl& d = *archive_.impl_;
    const std::string doing = "enregistrer le numéro du rapport";
    try {
        QSqlQuery inserted = d.run(
            QStringLiteral("INSERT INTO report_numbers (year, sequence, version, campaign_id, "
                           "issued_at, issued_by, sha256) VALUES (?, ?, ?, ?, ?, ?, ?) "
                           "RETURNING id"),
            {issued_.year, issued_.sequence, issued_.version,
             issued_.campaign ? QVariant::fromValue<qlonglong>(*issued_.campaign)
                              : QVariant(QMetaType(QMetaType::LongLong)),
             QVariant::fromValue<qlonglong>(issued_.issuedAt), q(issued_.issuedBy), q(sha256)},
            doing);
        if (!inserted.next())
            throw ArchiveError("L'archive " + d.url() + " n'a pas pu " + doing);
        issued_.id = inserted.value(0).toLongLong();
        // Releases the insert's result before COMMIT is issued on the same connection.
        inserted.finish();
        d.exec(QStringLiteral("COMMIT"), doing);
    } catch (...) {
        d.rollback();
        open_ = false;
        throw;
    }
    // Only after the commit: the destructor then leaves the transaction alone, and withdraw has an
    // id to remove.
    open_ = false;
    recorded_ = true;
    issued_.sha256 = sha256;
}

void ReportNumberIssue::withdraw() noexcept {
    if (!recorded_)
        return;
    // Any failure is swallowed and recorded_ stays true, so a later withdraw tries again.
    try {
        MeasurementArchive::Impl& d = *archive_.impl_;
        d.inTransaction(
            true,
            [&] {
                // The delete runs in a transaction of its own, since record already committed.
                d.run(QStringLiteral("DELETE FROM report_numbers WHERE id = ?"),
                      {QVariant::fromValue<qlonglong>(issued_.id)}, "retirer le numéro du rapport");
            },
            "retirer le numéro du rapport");
        recorded_ = false;
    } catch (...) {
    }
}

std::string file_sha256(const fs::path& file) {
    const std::string bytes = read_file_bytes(file);
    return QCryptographicHash::hash(
               QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
               QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

std::string login_name() {
    passwd entry{};
    passwd* found = nullptr;
    char buffer[1024];
    // Looks the user up in the password database first, falling back to the USER environment
    // variable and then to "".
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found &&
        found->pw_name)
        return found->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "";
}

CampaignChanges every_field(const Campaign& campaign) {
    CampaignChanges changes;
    changes.probe = campaign.probe;
    changes.from = campaign.from;
    changes.to = campaign.to;
    changes.client = campaign.client;
    changes.address = campaign.address;
    changes.site = campaign.site;
    changes.building = campaign.building;
    changes.floor = campaign.floor;
    changes.room = campaign.room;
    changes.operatorName = campaign.operatorName;
    changes.conditions = campaign.conditions;
    changes.schedule = campaign.schedule;
    changes.notes = campaign.notes;
    changes.referenceLevel = campaign.referenceLevel;
    // A campaign without a level asks the edit to clear one, so the target's level is dropped
    // rather than kept.
    changes.clearReference = !campaign.referenceLevel;
    return changes;
}

} // namespace talvex
