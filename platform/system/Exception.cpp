/*
 * Builds the file errors' messages in code page 932 around the path as given.
 */
#include "Exception.h"

#include "CodePage.h"
#include "SysUtils.h"

EFOpenError::EFOpenError(const std::string& fileName)
    : Exception(Format("ﾌｧｲﾙ %s は開けません"_sjis, fileName)) {}

EFCreateError::EFCreateError(const std::string& fileName)
    : Exception(Format("ﾌｧｲﾙ %s を作成できません"_sjis, fileName)) {}
