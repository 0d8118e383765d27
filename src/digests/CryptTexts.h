// The texts that the password store and the master-key dialog show.
#pragma once

#include "foundation/ResourceStrings.h"

namespace digests::texts
{

// The %d takes the integer error code, so a translation has to keep this placeholder.
inline const foundation::ResourceString rsmsgkeytransformerror{"ulng.rsmsgkeytransformerror",
                                                               "The key transformation failed (error code %d)!"};
// The %f takes the duration as a floating-point number of seconds, not an integer count of
// milliseconds.
inline const foundation::ResourceString rsmsgkeytransformtime{"ulng.rsmsgkeytransformtime",
                                                              "The key transformation took %f seconds."};
inline const foundation::ResourceString rsmsgmasterpassword{"ulng.rsmsgmasterpassword", "Main Password"};
inline const foundation::ResourceString rsmsgmasterpasswordenter{"ulng.rsmsgmasterpasswordenter",
                                                                 "Please enter the main password:"};
// A lone carriage return, without a line feed, separates the two sentences.
inline const foundation::ResourceString rsmsgwrongpasswordtryagain{"ulng.rsmsgwrongpasswordtryagain",
                                                                   "Wrong password!\rPlease try again!"};
inline const foundation::ResourceString rsmsgrandomsourcefailed{
    "ulng.rsmsgrandomsourcefailed",
    "The system's random number generator failed, so no key could be made. Nothing was stored."};
inline const foundation::ResourceString rsmsgencryptionfailed{
    "ulng.rsmsgencryptionfailed", "The cipher library could not encrypt the password. Nothing was stored."};
// Ends in a colon because it introduces the list of the passwords concerned.
inline const foundation::ResourceString rsmsgpasswordsnotconverted{
    "ulng.rsmsgpasswordsnotconverted", "These stored passwords could not be decrypted and were kept unchanged:"};

// The master-key dialog.
inline const foundation::ResourceString rsmkcaption{"ulng.rsmkcaption", "Create Key"};
inline const foundation::ResourceString rsmktext{
    "ulng.rsmktext", "Specify a new key, which will be used to encrypt the password store."};
// The same words as rsmsgmasterpassword under a key of its own, so the two can be translated
// independently.
inline const foundation::ResourceString rsmkmasterkey{"ulng.rsmkmasterkey", "Main Password"};
// The ampersand marks the letter after it as the keyboard mnemonic. W is used here because P
// belongs to rsmkparallelism; the six mnemonics of this dialog, W, R, K, I, M and P, are distinct,
// and a translation should keep them so.
inline const foundation::ResourceString rsmkpassword{"ulng.rsmkpassword", "Pass&word:"};
inline const foundation::ResourceString rsmkrepeat{"ulng.rsmkrepeat", "&Repeat password:"};
inline const foundation::ResourceString rsmkkeytransform{"ulng.rsmkkeytransform", "Key transformation"};
// The compiler joins the adjacent literals into one text, so the space before the closing quote of
// the first piece is needed; without it the words would read "factorand".
inline const foundation::ResourceString rsmkheader{
    "ulng.rsmkheader", "The key is transformed using a key derivation function. This adds a work factor "
                       "and makes dictionary and guessing attacks harder."};
inline const foundation::ResourceString rsmkfunction{"ulng.rsmkfunction", "&Key derivation function:"};
inline const foundation::ResourceString rsmkiterations{"ulng.rsmkiterations", "&Iterations:"};
inline const foundation::ResourceString rsmkmemory{"ulng.rsmkmemory", "&Memory:"};
// The unit that goes with the memory setting: a number shown beside it has to be in megabytes, not
// in bytes or kilobytes.
inline const foundation::ResourceString rsmkunit{"ulng.rsmkunit", "MB"};
inline const foundation::ResourceString rsmkparallelism{"ulng.rsmkparallelism", "&Parallelism:"};
// Joined from two literals as in rsmkheader, again with the separating space at the end of the
// first.
inline const foundation::ResourceString rsmkfooter{
    "ulng.rsmkfooter", "The more iterations, the harder are dictionary and guessing attacks, but also "
                       "password store loading/saving takes more time."};
inline const foundation::ResourceString rsmktest{"ulng.rsmktest", "Test"};

} // namespace digests::texts
