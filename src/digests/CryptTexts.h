// The texts that the password store and the master-key dialog show, in one place until they move into
// the message catalogue under the same names.
#pragma once

namespace digests::texts
{

inline constexpr char rsmsgkeytransformerror[] = "The key transformation failed (error code %d)!";
inline constexpr char rsmsgkeytransformtime[] = "The key transformation took %f seconds.";
inline constexpr char rsmsgmasterpassword[] = "Main Password";
inline constexpr char rsmsgmasterpasswordenter[] = "Please enter the main password:";
inline constexpr char rsmsgwrongpasswordtryagain[] = "Wrong password!\rPlease try again!";
inline constexpr char rsmsgrandomsourcefailed[] =
    "The system's random number generator failed, so no key could be made. Nothing was stored.";
inline constexpr char rsmsgpasswordsnotconverted[] =
    "These stored passwords could not be decrypted and were kept unchanged:";
inline constexpr char rsmsgerrorcaption[] = "Error";

// The master-key dialog.
inline constexpr char rsmkcaption[] = "Create Key";
inline constexpr char rsmktext[] = "Specify a new key, which will be used to encrypt the password store.";
inline constexpr char rsmkmasterkey[] = "Main Password";
inline constexpr char rsmkpassword[] = "Pass&word:";
inline constexpr char rsmkrepeat[] = "&Repeat password:";
inline constexpr char rsmkkeytransform[] = "Key transformation";
inline constexpr char rsmkheader[] = "The key is transformed using a key derivation function. This adds a work factor "
                                     "and makes dictionary and guessing attacks harder.";
inline constexpr char rsmkfunction[] = "&Key derivation function:";
inline constexpr char rsmkiterations[] = "&Iterations:";
inline constexpr char rsmkmemory[] = "&Memory:";
inline constexpr char rsmkunit[] = "MB";
inline constexpr char rsmkparallelism[] = "&Parallelism:";
inline constexpr char rsmkfooter[] = "The more iterations, the harder are dictionary and guessing attacks, but also "
                                     "password store loading/saving takes more time.";
inline constexpr char rsmktest[] = "Test";

} // namespace digests::texts
