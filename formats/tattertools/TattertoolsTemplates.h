// The fixed texts of a Tattertools 1.1 backup file.
#pragma once

#include <string_view>

namespace tavrin {

constexpr std::string_view BackupHeaderText =
    R"(<?xml version="1.0" encoding="utf-8" ?><blog type="tattertools/1.1" migrational="%s"><setting><name></name><secondaryDomain></secondaryDomain><defaultDomain>0</defaultDomain><title>%s</title><description>%s</description><banner><name></name><content></content></banner><useSlogan>1</useSlogan><postsOnPage>10</postsOnPage><postsOnList>10</postsOnList><postsOnFeed>10</postsOnFeed><publishWholeOnFeed>1</publishWholeOnFeed><acceptGuestComment>1</acceptGuestComment><acceptCommentOnGuestComment>1</acceptCommentOnGuestComment><language>ko</language><timezone>Asia/Seoul</timezone></setting>)";
constexpr std::string_view BackupFooterText = "</blog>";
constexpr std::string_view BackupCategoryText = "<category><name>%s</name><priority>%d</priority></category>";
constexpr std::string_view BackupPostText =
    R"(<post slogan="%s" format="1.1" ><author domain="tistory" >48261</author><id>%d</id><visibility>%s</visibility><title>%s</title><content>%s</content><location>/</location><password>%s</password><acceptComment>1</acceptComment><acceptTrackback>1</acceptTrackback><published>%d</published><created>%d</created><modified>%d</modified><category>%s</category>)";
constexpr std::string_view BackupTagText = "<tag>%s</tag>";
constexpr std::string_view BackupAttachmentText =
    R"(<attachment mime="%s" size="%d" width="%d" height="%d"><name>%s</name><label>%s</label><enclosure>0</enclosure><attached>%d</attached><downloads>0</downloads><content>%s</content></attachment>)";
// A reader's comment as the importer reads it: the commenter, the text, the
// moment in Unix seconds; its replies stand as comments inside it.
constexpr std::string_view BackupCommentText =
    R"(<comment><commenter><name>%s</name><homepage>%s</homepage><ip></ip></commenter><content>%s</content><password></password><secret>%d</secret><written>%d</written>)";
constexpr std::string_view BackupCommentEndText = "</comment>";
constexpr std::string_view BackupPostEndText = "</post>";
// Where a post's attached picture stands in its content: the importer shows the named file there,
// and the last field (empty for most) as its caption below it.
constexpr std::string_view AttachmentMarkerText = R"([##_1C|%s|width="%d" height="%d"|%s_##])";

}  // namespace tavrin
