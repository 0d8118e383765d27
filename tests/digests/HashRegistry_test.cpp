/*
 * Tests the table that maps a one-byte hash id to its descriptor, and HashBuffer, which hashes
 * through such a descriptor. The table is shared by the tests here, so the one that changes it
 * must put the SHA3-512 entry back for those that look up id 14.
 */
#include "digests/DigestTest.h"
#include "digests/HashRegistry.h"
#include "digests/KeyDerivation.h"

#include <gtest/gtest.h>

#include <cstring>

namespace digests
{
namespace
{

TEST(HashRegistryTest, Sha3_512IsRegisteredAtStartUp)
{
    const THashDescriptor* d = FindHashDescriptor(14);
    ASSERT_NE(d, nullptr);
    // SHA3-512 absorbs (1600 - 2 * 512) / 8 = 72 bytes per block.
    EXPECT_EQ(d->BlockLength, 72);
    EXPECT_EQ(d->DigestLength, 64);
    EXPECT_EQ(d->DescriptorSize, 100);
    // Name starts with a length byte, here 8, and the text follows it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d->Name) + 1, d->Name[0]), "SHA3-512");
    EXPECT_EQ(d->OidLength, 9u);
    // The last of the nine arcs of SHA3-512's object identifier, 2.16.840.1.101.3.4.2.10.
    EXPECT_EQ(d->Oid[8], 10u);
    EXPECT_EQ(FindHashDescriptor(0), nullptr);
    EXPECT_EQ(FindHashDescriptor(13), nullptr);
    EXPECT_EQ(FindHashDescriptor(19), nullptr);
    EXPECT_EQ(FindHashDescriptor(255), nullptr);
}

TEST(HashRegistryTest, RegistrationChecksTheRecord)
{
    // Each step repairs the field broken before it and breaks another, so one check at a time is
    // what refuses the record.
    THashDescriptor copy = Sha3_512Descriptor();
    copy.Id = 3;
    RegisterHashDescriptor(4, &copy); // Id differs from the slot
    EXPECT_EQ(FindHashDescriptor(4), nullptr);
    copy.DescriptorSize = 99;
    RegisterHashDescriptor(3, &copy);
    EXPECT_EQ(FindHashDescriptor(3), nullptr);
    copy.DescriptorSize = 100;
    copy.Version = 0x00020001;
    RegisterHashDescriptor(3, &copy);
    EXPECT_EQ(FindHashDescriptor(3), nullptr);
    copy.Version = 0x00020002;
    copy.Signature = 0x1234;
    RegisterHashDescriptor(3, &copy);
    EXPECT_EQ(FindHashDescriptor(3), nullptr);
    copy.Signature = 0x3D7A;
    RegisterHashDescriptor(3, &copy);
    // The table keeps the pointer, not a copy, so a record must outlive its registration.
    EXPECT_EQ(FindHashDescriptor(3), &copy);
    copy.Id = 19;
    RegisterHashDescriptor(19, &copy);
    EXPECT_EQ(FindHashDescriptor(19), nullptr);
    RegisterHashDescriptor(5, nullptr);
    EXPECT_EQ(FindHashDescriptor(5), nullptr);

    // A record whose Id was changed after registration is not returned.
    copy.Id = 7;
    EXPECT_EQ(FindHashDescriptor(3), nullptr);

    // Drops the pointer to the local record before it goes out of scope. The checks above are
    // EXPECTs, so a failed one still gets here.
    ClearHashRegistry();
    EXPECT_EQ(FindHashDescriptor(14), nullptr);
    RegisterSha3_512();
    EXPECT_EQ(FindHashDescriptor(14), &Sha3_512Descriptor());
}

TEST(HashRegistryTest, HashBuffer)
{
    uint8_t digest[64];
    std::memset(digest, 0xAB, sizeof(digest));
    HashBuffer(nullptr, digest, "abc", 3);
    for (uint8_t b : digest)
        ASSERT_EQ(b, 0xAB);
    HashBuffer(FindHashDescriptor(14), digest, "", 0);
    EXPECT_EQ(
        test::Hex(digest, 64),
        "a69f73cca23a9ac5c8b567dc185a756e97c982164fe25859e0d1dcc1475c80a615b2123af1f5f94c11e3e9402c3ac558f500199d95"
        "b6d3e301758586281dcd26");
    HashBuffer(FindHashDescriptor(14), digest, "abc", 3);
    EXPECT_EQ(
        test::Hex(digest, 64),
        "b751850b1a57168a5693cd924b6b096e08f621827444f70d884f5d0240d2712e10e116e9192af3c91a7ec57647e3934057340b4cf4"
        "08d5a56592f8274eec53f0");
}

} // namespace
} // namespace digests
