// The fonts of a PDF named as subsets: a small document laid out as the toolkit writes one
// (a Type0 font, its CIDFontType2 and their descriptor tagged as a subset), the names
// tagged and every offset of the cross-reference table still pointing at its object; the
// documents left as they are.
#include "report/pdf_font_names.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace talvex;

namespace {

// A document of the given objects (object n is objects[n - 1]), with its table.
std::string document(const std::vector<std::string>& objects) {
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t n = 0; n < objects.size(); ++n) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(n + 1) + " 0 obj\n" + objects[n] + "\nendobj\n";
    }
    const size_t table = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const size_t offset : offsets) {
        char entry[21];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<<\n/Size " + std::to_string(objects.size() + 1) +
           " \n/Root 1 0 R\n>>\nstartxref\n" + std::to_string(table) + " \n%%EOF\n";
    return pdf;
}

std::vector<std::string> fonts(const std::string& descriptorName) {
    return {"<< /Type /Catalog >>", "<<\n/Length 12\n>>\nstream\n/BaseFont /X\nendstream",
            "<< /Type /Font\n/Subtype /Type0\n/BaseFont /DejaVuSans\n/Encoding /Identity-H\n"
            "/DescendantFonts [4 0 R]\n/ToUnicode 2 0 R>>",
            "<< /Type /Font\n/Subtype /CIDFontType2\n/BaseFont /DejaVuSans\n"
            "/FontDescriptor 5 0 R\n/W [0 [600]]\n>>",
            "<< /Type /FontDescriptor\n/FontName /" + descriptorName + "\n/Flags 4 \n>>"};
}

// Every object in use where the table says, and the table where startxref says.
void expect_table_holds(const std::string& pdf) {
    const size_t keyword = pdf.rfind("startxref\n");
    ASSERT_NE(keyword, std::string::npos);
    const size_t table = std::stoull(pdf.substr(keyword + 10));
    ASSERT_EQ(pdf.compare(table, 5, "xref\n"), 0);
    const size_t entries = pdf.find("65535 f \n", table) + 9;
    for (long n = 1; pdf.compare(entries + static_cast<size_t>(n - 1) * 20 + 17, 1, "n") == 0;
         ++n) {
        const size_t offset =
            std::stoull(pdf.substr(entries + static_cast<size_t>(n - 1) * 20, 10));
        EXPECT_EQ(pdf.compare(offset, std::to_string(n).size() + 6, std::to_string(n) + " 0 obj"),
                  0)
            << n;
    }
}

} // namespace

TEST(PdfFontNames, TheFontsTakeTheirDescriptorsSubsetTag) {
    const std::string before = document(fonts("QYAAAA+DejaVuSans"));
    const std::string after = with_subset_font_names(before);
    EXPECT_EQ(after.size(), before.size() + 2 * 7);
    EXPECT_NE(after.find("/Subtype /Type0\n/BaseFont /QYAAAA+DejaVuSans\n"), std::string::npos);
    EXPECT_NE(after.find("/Subtype /CIDFontType2\n/BaseFont /QYAAAA+DejaVuSans\n"),
              std::string::npos);
    // The stream's bytes are not a dictionary: left alone.
    EXPECT_NE(after.find("stream\n/BaseFont /X\nendstream"), std::string::npos);
    expect_table_holds(after);
}

TEST(PdfFontNames, DocumentsLeftAsTheyAre) {
    const std::string untagged = document(fonts("DejaVuSans"));
    std::string otherName = document(fonts("QYAAAA+DejaVuSerif"));
    std::string noTable = document(fonts("QYAAAA+DejaVuSans"));
    noTable.replace(noTable.rfind("startxref\n") + 10, 1, "x");
    std::string tableElsewhere = document(fonts("QYAAAA+DejaVuSans"));
    const size_t value = tableElsewhere.rfind("startxref\n") + 10;
    tableElsewhere.replace(value, tableElsewhere.find(' ', value) - value, "9");
    for (const std::string& pdf :
         {untagged, otherName, noTable, tableElsewhere, std::string(), std::string("%PDF-1.4\n")})
        EXPECT_EQ(with_subset_font_names(pdf), pdf);
}
