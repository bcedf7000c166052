/*
 * Checks what a ProcessorInfo record holds once built for a processor number and mode flags, and
 * how vendor texts map to codes. Number -1 reads the calling thread's processor, while 0 and 31
 * ask for a given one. Values that differ between machines are checked against other values in the
 * record.
 */
#include "library/ProcessorInfo.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using tovak::ProcessorInfo;

TEST(ProcessorInfoTest, VendorCodes)
{
    // The whole text has to match: the UMC entry needs its closing blank, while an extra blank
    // after GenuineIntel gives -1.
    const struct {
        const char* text;
        int code;
    } cases[] = {
        {"GenuineIntel", 0},
        {"AuthenticAMD", 1},
        {"AMD ISBETTER", 1},
        {"CyrixInstead", 2},
        {"CentaurHauls", 3},
        {"UMC UMC UMC ", 4},
        {"NexGenDriven", 5},
        {"RiseRiseRise", 6},
        {"GenuineTMx86", 7},
        {"HygonGenuine", -1},
        {"", -1},
        {"GenuineIntel ", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProcessorInfo::vendor_code(c.text), c.code) << c.text;
}

TEST(ProcessorInfoTest, IdentifiesOnTheCallingThread)
{
    const ProcessorInfo info(-1, ProcessorInfo::mode_identify);
    EXPECT_EQ(info.time_stamp_rate(), 0u); // not asked to measure
#if defined(__x86_64__)
    EXPECT_EQ(info.processor_class(), 4u);
    ASSERT_TRUE(info.has_identification());
    ASSERT_GE(info.standard_leaves().size(), 2u);
    // Leaf 0 reports the highest standard leaf in eax and is itself in the list, so eax 13 means
    // 14 entries.
    EXPECT_EQ(info.standard_leaves().size(), info.standard_leaves()[0].eax + 1);
    EXPECT_EQ(info.vendor_text().size(), 12u);
    EXPECT_TRUE(info.has_feature(ProcessorInfo::feature_fpu));
    EXPECT_TRUE(info.has_feature(ProcessorInfo::feature_streaming_simd));
    EXPECT_EQ(info.quirks(), 0u);
    if (!info.extended_leaves().empty()) {
        EXPECT_EQ(info.extended_leaves().size(), info.extended_leaves()[0].eax - 0x80000000u + 1);
    }
#else
    EXPECT_FALSE(info.has_feature(ProcessorInfo::feature_time_stamp_counter));
#endif
}

TEST(ProcessorInfoTest, MeasuresTheCounterRateOnProcessorZero)
{
    const ProcessorInfo info(0, ProcessorInfo::mode_identify | ProcessorInfo::mode_measure_rate);
    // An empty record is taken as a processor that could not be bound, which would leave the rate
    // at 0 too.
    if (info.standard_leaves().empty() && info.features() == 0)
        GTEST_SKIP() << "processor 0 is not available to this process";
    EXPECT_GT(info.time_stamp_rate(), 0u);
}

// Choosing the stopwatches' tick source at start-up reads the identification only: the same
// answers as the shared record, with no rate measured for it.
TEST(ProcessorInfoTest, TheSharedIdentificationAgreesWithTheSharedRecordWithoutARate)
{
    const ProcessorInfo& identified = ProcessorInfo::identified();
    const ProcessorInfo& shared = ProcessorInfo::shared();
    // The shared record exists by now, so a rate measured for it must not show up in this one.
    EXPECT_EQ(identified.time_stamp_rate(), 0u);
    EXPECT_EQ(identified.features(), shared.features());
    EXPECT_EQ(identified.processor_class(), shared.processor_class());
    EXPECT_EQ(identified.standard_leaves(), shared.standard_leaves());
}

TEST(ProcessorInfoTest, AProcessorThatCannotBeBoundLeavesTheRecordCleared)
{
    const unsigned count = std::thread::hardware_concurrency();
    // A count of 0 means unknown, and from 32 up number 31 may exist. With 8 processors the
    // numbers end at 7.
    if (count == 0 || count >= 32)
        GTEST_SKIP() << "every processor number exists";
    const ProcessorInfo info(31, ProcessorInfo::mode_identify | ProcessorInfo::mode_measure_rate);
    EXPECT_EQ(info.processor_class(), 0u);
    EXPECT_EQ(info.features(), 0u);
    EXPECT_EQ(info.time_stamp_rate(), 0u);
    EXPECT_TRUE(info.standard_leaves().empty());
    EXPECT_FALSE(info.has_feature(ProcessorInfo::feature_time_stamp_counter));
}

} // namespace
