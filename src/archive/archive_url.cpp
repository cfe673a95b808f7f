#include "archive/archive_url.h"

#include "archive/archive_error.h"
#include "base/number_parse.h"
#include "base/text_file.h"

#include <cstdint>

namespace talvex {

namespace {

constexpr std::string_view SqliteScheme = "sqlite:";

bool starts_with_scheme(std::string_view url, size_t& afterScheme) {
    for (std::string_view scheme : {"postgresql://", "postgres://"}) {
        if (url.starts_with(scheme)) {
            afterScheme = scheme.size();
            return true;
        }
    }
    return false;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "%2F" and the like, as libpq reads a URL; false for a broken escape.
bool percent_decoded(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // A '%' near the end or followed by a non-hex digit gets -1 and fails. "%2F" gives 2*16+15
        // = 47, a '/'.
        const int high = i + 1 < text.size() ? hex_digit(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? hex_digit(text[i + 2]) : -1;
        if (high < 0 || low < 0)
            return false;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

std::string percent_encoded_host(const std::string& host) {
    std::string out;
    for (char c : host) {
        // Escapes the characters that would end or split the host. Its high and low halves index
        // the digits, so '/' gives "%2F".
        if (c == '/' || c == '%' || c == '@' || c == '?')
            out += "%" + std::string{"0123456789ABCDEF"[(c >> 4) & 15], "0123456789ABCDEF"[c & 15]};
        else
            out += c;
    }
    return out;
}

[[noreturn]] void refuse(const std::string& url, const std::string& why) {
    throw ArchiveError("L'adresse de l'archive « " + url_without_password(url) +
                       " » n'est pas correcte : " + why +
                       ". Formes acceptées : vide (le fichier archive.sqlite du dossier "
                       "d'installation), sqlite:FICHIER, postgresql://[utilisateur@]serveur"
                       "[:port]/base");
}

} // namespace

std::string url_without_password(const std::string& url) {
    size_t afterScheme = 0;
    if (!starts_with_scheme(url, afterScheme))
        return url;
    // Parameters may carry one ("?password=..."): none is shown.
    const size_t query = url.find('?', afterScheme);
    std::string shown = query == std::string::npos ? url : url.substr(0, query) + "?…";
    const size_t authorityEnd = std::min(shown.find_first_of("/?", afterScheme), shown.size());
    const size_t at = shown.rfind('@', authorityEnd);
    // With no '@' in the authority there is no user, so there is no password to hide.
    if (at == std::string::npos || at < afterScheme)
        return shown;
    const size_t colon = shown.find(':', afterScheme);
    // A colon after the '@' is the port's, so it is kept.
    if (colon == std::string::npos || colon > at)
        return shown;
    return shown.substr(0, colon) + shown.substr(at);
}

std::string ArchiveLocation::printable() const {
    if (engine == ArchiveEngine::SQLite)
        return std::string(SqliteScheme) + display_name(file);
    std::string url = "postgresql://";
    if (!user.empty())
        url += user + "@";
    // An IPv6 address keeps its brackets, so that its colons are not read as a port.
    url += host.find(':') != std::string::npos ? "[" + host + "]" : percent_encoded_host(host);
    if (port != 0)
        url += ":" + std::to_string(port);
    return url + "/" + database;
}

ArchiveLocation parse_archive_url(const std::string& url, const fs::path& installDirectory,
                                  const fs::path& relativeBase) {
    ArchiveLocation location;
    if (url.empty()) {
        location.file = installDirectory / DefaultArchiveFileName;
        return location;
    }
    if (url.starts_with(SqliteScheme)) {
        const fs::path file = url.substr(SqliteScheme.size());
        if (file.empty())
            refuse(url, "le nom du fichier manque");
        // An absolute file is kept as given. A relative one is joined to relativeBase unless that
        // base is empty.
        location.file = file.is_relative() && !relativeBase.empty() ? relativeBase / file : file;
        return location;
    }
    size_t afterScheme = 0;
    if (!starts_with_scheme(url, afterScheme))
        refuse(url, "elle ne commence ni par sqlite: ni par postgresql://");
    location.engine = ArchiveEngine::PostgreSQL;
    const size_t slash = url.find('/', afterScheme);
    if (slash == std::string::npos)
        refuse(url, "le nom de la base manque");
    const std::string_view authority =
        std::string_view(url).substr(afterScheme, slash - afterScheme);
    const std::string_view database = std::string_view(url).substr(slash + 1);
    // Parameters and further path parts are refused, so no "?password=" can pass through.
    if (database.find_first_of("?/") != std::string_view::npos)
        refuse(url, "seuls l'utilisateur, le serveur, le port et la base y sont admis");
    if (!percent_decoded(database, location.database) || location.database.empty())
        refuse(url, "le nom de la base manque");

    std::string_view hostPort = authority;
    // The last '@' separates user and host, and a ':' in the user part can only be a password.
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
        const std::string_view user = authority.substr(0, at);
        if (user.find(':') != std::string_view::npos)
            throw ArchiveError(
                "L'adresse de l'archive « " + url_without_password(url) +
                " » contient un mot de passe : il n'est jamais lu d'une adresse ni de "
                "Talvex2.ini. Donnez-le à PostgreSQL par le fichier ~/.pgpass (ou celui que "
                "nomme PGPASSFILE), ou par la variable PGPASSWORD");
        if (!percent_decoded(user, location.user) || location.user.empty())
            refuse(url, "le nom d'utilisateur n'est pas lisible");
        hostPort = authority.substr(at + 1);
    }
    // "[::1]:5432": the port follows the bracket.
    const size_t bracket = hostPort.starts_with('[') ? hostPort.find(']') : 0;
    if (bracket == std::string_view::npos)
        refuse(url, "le serveur n'est pas lisible");
    const size_t colon = hostPort.find(':', bracket);
    std::string_view host = hostPort.substr(0, colon);
    if (host.starts_with('[') && host.ends_with(']'))
        host = host.substr(1, host.size() - 2);
    if (!percent_decoded(host, location.host))
        refuse(url, "le serveur n'est pas lisible");
    if (colon != std::string_view::npos) {
        std::int64_t port = 0;
        // A port outside 1 to 65535 is refused. Without a ':' the port stays 0, which printable
        // leaves out.
        if (!parse_integer(hostPort.substr(colon + 1), port) || port < 1 || port > 65535)
            refuse(url, "le port doit être un nombre de 1 à 65535");
        location.port = static_cast<int>(port);
    }
    return location;
}

} // namespace talvex
