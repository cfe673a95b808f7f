// The archive's URL forms, and the refusals that say which form is wrong without ever
// repeating a password.
#include "archive/archive_error.h"
#include "archive/archive_url.h"
#include "support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// One accepted URL with the parts parse_archive_url must give; port 0 is what a URL without a port
// yields, and printable is the text the location writes back.
struct UrlCase {
    const char* name;
    std::string url;
    ArchiveEngine engine;
    std::string file, user, host, database;
    int port;
    std::string printable;
};

class ArchiveUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(ArchiveUrl, IsReadIntoItsParts) {
    const UrlCase& c = GetParam();
    // The second path is where the empty URL puts archive.sqlite, and the third is the folder a
    // relative sqlite: path is joined to, as the default_file and sqlite_relative cases show.
    const ArchiveLocation where = parse_archive_url(c.url, "/opt/talvex", "/home/tech");
    EXPECT_EQ(where.engine, c.engine);
    EXPECT_EQ(where.file, fs::path(c.file));
    EXPECT_EQ(where.user, c.user);
    EXPECT_EQ(where.host, c.host);
    EXPECT_EQ(where.database, c.database);
    EXPECT_EQ(where.port, c.port);
    EXPECT_EQ(where.printable(), c.printable);
}

// The printable forms show the normalisation: the postgres scheme is written back as postgresql, a
// percent-encoded socket folder is decoded into host and encoded again when printed, and an IPv6
// host loses its brackets in host but gets them back in printable.
INSTANTIATE_TEST_SUITE_P(
    Forms, ArchiveUrl,
    ::testing::Values(UrlCase{"empty_is_the_default_file", "", ArchiveEngine::SQLite,
                              "/opt/talvex/archive.sqlite", "", "", "", 0,
                              "sqlite:/opt/talvex/archive.sqlite"},
                      UrlCase{"sqlite_absolute", "sqlite:/data/lab.sqlite", ArchiveEngine::SQLite,
                              "/data/lab.sqlite", "", "", "", 0, "sqlite:/data/lab.sqlite"},
                      UrlCase{"sqlite_relative", "sqlite:lab.sqlite", ArchiveEngine::SQLite,
                              "/home/tech/lab.sqlite", "", "", "", 0,
                              "sqlite:/home/tech/lab.sqlite"},
                      UrlCase{"postgresql_all_parts", "postgresql://lab@db.labo.fr:5433/archive",
                              ArchiveEngine::PostgreSQL, "", "lab", "db.labo.fr", "archive", 5433,
                              "postgresql://lab@db.labo.fr:5433/archive"},
                      UrlCase{"postgres_scheme_no_user_no_port", "postgres://serveur/mesures",
                              ArchiveEngine::PostgreSQL, "", "", "serveur", "mesures", 0,
                              "postgresql://serveur/mesures"},
                      UrlCase{"socket_folder", "postgresql://lab@%2Fvar%2Frun%2Fpostgresql/archive",
                              ArchiveEngine::PostgreSQL, "", "lab", "/var/run/postgresql",
                              "archive", 0, "postgresql://lab@%2Fvar%2Frun%2Fpostgresql/archive"},
                      UrlCase{"default_host", "postgresql:///archive", ArchiveEngine::PostgreSQL,
                              "", "", "", "archive", 0, "postgresql:///archive"},
                      UrlCase{"ipv6", "postgresql://[::1]:5432/archive", ArchiveEngine::PostgreSQL,
                              "", "", "::1", "archive", 5432, "postgresql://[::1]:5432/archive"}),
    CaseName{});

// A refused URL, a phrase the message must contain, and the URL as the message quotes it once any
// password or parameters are taken out.
struct RefusedUrlCase {
    const char* name;
    std::string url;
    std::string said;
    std::string shown; // the URL as the message repeats it
};

class ArchiveUrlRefused : public ::testing::TestWithParam<RefusedUrlCase> {};

TEST_P(ArchiveUrlRefused, SaysWhyAndNeverShowsAPassword) {
    const RefusedUrlCase& c = GetParam();
    try {
        parse_archive_url(c.url, "/opt/talvex");
        // Reaching this line means the URL was accepted, which fails the case; an exception other
        // than ArchiveError escapes the catch and fails the test as well.
        ADD_FAILURE() << "accepted";
    } catch (const ArchiveError& error) {
        EXPECT_THAT(error.what(), HasSubstr(c.said));
        // The message quotes the URL between guillemets with a space inside each, so the expected
        // text is built the same way.
        EXPECT_THAT(error.what(), HasSubstr("« " + c.shown + " »"));
        // Every password in the cases is s3cret, so its absence anywhere in the message shows none
        // was repeated, including through the query string of the parameters case.
        EXPECT_THAT(error.what(), Not(HasSubstr("s3cret")));
    }
}

// The parameters case shows the whole query after ? replaced by an ellipsis, and the port case
// shows 70000 refused as a port while the quoted URL keeps it as written.
INSTANTIATE_TEST_SUITE_P(
    Forms, ArchiveUrlRefused,
    ::testing::Values(RefusedUrlCase{"password", "postgresql://lab:s3cret@db/archive", "PGPASSFILE",
                                     "postgresql://lab@db/archive"},
                      RefusedUrlCase{"password_and_socket", "postgresql://lab:s3cret@%2Ftmp:5432/a",
                                     "PGPASSWORD", "postgresql://lab@%2Ftmp:5432/a"},
                      RefusedUrlCase{"other_engine", "mysql://db/archive",
                                     "ni par sqlite: ni par postgresql://", "mysql://db/archive"},
                      RefusedUrlCase{"no_database", "postgresql://db", "le nom de la base manque",
                                     "postgresql://db"},
                      RefusedUrlCase{"empty_database", "postgresql://db/",
                                     "le nom de la base manque", "postgresql://db/"},
                      RefusedUrlCase{"port_out_of_range", "postgresql://db:70000/a", "port",
                                     "postgresql://db:70000/a"},
                      RefusedUrlCase{"parameters", "postgresql://db/a?password=s3cret", "seuls",
                                     "postgresql://db/a?…"},
                      RefusedUrlCase{"no_file", "sqlite:", "le nom du fichier manque", "sqlite:"}),
    CaseName{});

TEST(ArchiveUrlText, APasswordIsLeftOutOfAnyUrlShown) {
    EXPECT_EQ(url_without_password("postgresql://a:b@h:1/d"), "postgresql://a@h:1/d");
    // With two colons before the @, everything from the first colon up to the @ is dropped,
    // leaving only the user.
    EXPECT_EQ(url_without_password("postgres://a:b:c@h/d"), "postgres://a@h/d");
    // A colon with no @ after it is a port, so the URL comes back unchanged.
    EXPECT_EQ(url_without_password("postgresql://h:5432/d"), "postgresql://h:5432/d");
    EXPECT_EQ(url_without_password("postgresql://a@h/d?password=b"), "postgresql://a@h/d?…");
    // An sqlite: URL is left as it stands even when it holds a colon followed by an @.
    EXPECT_EQ(url_without_password("sqlite:/a:b@c"), "sqlite:/a:b@c");
}

} // namespace
