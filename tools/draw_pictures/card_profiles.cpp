// The owners of the card corpus. Made-up names, numbers and words; each one
// varies what owners vary: photographs, name, status row, signature, the
// page's field values and which services of the icon bar are on or hidden.

#include "card.h"
#include "icons.h"

namespace sorvane::draw {

namespace {

struct Owner {
  const char16_t* name;
  const char16_t* account;
  const char16_t* signature;
  const char16_t* description;
  std::uint32_t photo_seed;
  int photo_hue;
  bool slogan;
  AvatarScene avatar;
  int avatar_hue;
};

const Owner kOwners[] = {
    {u"晴天小鱼", u"2718281", u"今天也要开开心心的", u"爱吃甜食，周末喜欢骑车。", 7u, 40, false,
     AvatarScene::kCat, 0},
    {u"Lumen", u"31415926", u"Reading, coffee and long walks by the river, every single weekend",
     u"Likes maps and old trains.", 11u, -60, true, AvatarScene::kMountains, 0},
    {u"山间明月", u"88001234", u"清风徐来，水波不兴。", u"写字、喝茶、听雨。", 23u, 150, false,
     AvatarScene::kPattern, 0},
    {u"阿木", u"5060708", u"", u"", 31u, 0, false, AvatarScene::kSeaside, 120},
    {u"北岛的风和南方的雨", u"123456789", u"有些路只能一个人走，有些风景只能一个人看，慢慢来吧",
     u"摄影爱好者，常去海边。", 47u, -120, true, AvatarScene::kMountains, 200},
    {u"Kiki_07", u"99887", u"(^_^) hello~", u"游戏、动漫、猫。", 59u, 90, false, AvatarScene::kCat,
     -40},
    {u"小周", u"20231111", u"在路上", u"程序员，偶尔下厨。", 61u, 200, true, AvatarScene::kPattern,
     90},
    {u"Ada Byron", u"1815", u"Numbers are poetry.", u"Engines and looms.", 73u, -30, false,
     AvatarScene::kSeaside, -90},
    {u"橘子汽水", u"46709394", u"夏天、西瓜、空调和冰镇汽水，缺一不可！！！", u"喜欢夏天。", 89u,
     20, true, AvatarScene::kCat, 160},
};

StatusRow status_of(int i) {
  // From a newcomer with one star to a long-standing member with crowns.
  StatusRow s;
  const int rows[][4] = {{1, 0, 1, 0}, {0, 1, 2, 1}, {2, 2, 0, 1}, {0, 0, 1, 0}, {1, 1, 1, 1},
                         {0, 0, 3, 0}, {3, 1, 0, 1}, {0, 2, 2, 0}, {1, 0, 0, 1}};
  const int* r = rows[i % 9];
  for (int k = 0; k < r[0]; ++k) s.emblems.push_back(kGlyphCrown);
  for (int k = 0; k < r[1]; ++k) s.emblems.push_back(kGlyphSun);
  for (int k = 0; k < r[2]; ++k) s.emblems.push_back(kGlyphMoon);
  for (int k = 0; k < 1 + i % 3; ++k) s.emblems.push_back(kGlyphStar);
  if (r[3] != 0) s.member_badge = QStringLiteral("会员%1").arg(1 + i % 8);
  s.medal_glyph = i % 3 == 1 ? -1 : (i % 2 == 0 ? kGlyphShield : kGlyphTrophy);
  s.days = i % 4 == 3 ? 0 : 12 + 97 * i;
  return s;
}

std::vector<int> lit_icons_of(int i) {
  // Between none and a dozen services on, spread over both rows.
  std::vector<int> lit;
  const int count = (i * 5) % 13;
  for (int k = 0; k < count; ++k) lit.push_back(static_cast<int>(hash3(i, k, 0x117u) % 32));
  return lit;
}

}  // namespace

std::vector<CardProfile> corpus_profiles() {
  std::vector<CardProfile> profiles{default_profile()};
  int id = 1;
  for (const Owner& o : kOwners) {
    CardProfile p;
    p.id = id;
    p.header = PhotoLook{o.photo_seed, o.photo_hue, o.slogan};
    p.avatar = AvatarLook{o.avatar, o.avatar_hue};
    p.name = QString::fromUtf16(o.name);
    p.account = QString::fromUtf16(o.account);
    p.status = status_of(id);
    p.signature = QString::fromUtf16(o.signature);
    p.nickname = p.name;
    p.description = QString::fromUtf16(o.description);
    p.lit_icons = lit_icons_of(id);
    p.hidden_tenths = (id * 3) % 11;
    p.hidden_seed = 0x5EEDu + static_cast<std::uint32_t>(id);
    profiles.push_back(p);
    ++id;
  }
  return profiles;
}

}  // namespace sorvane::draw
