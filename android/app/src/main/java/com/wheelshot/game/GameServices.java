package com.wheelshot.game;

/**
 * What the game asks of the app's own Java side: leaderboard, rating page, country, window and
 * full-screen advertisements. {@link GameActivity} offers each of these as a method of its own,
 * under the name the native side calls, and hands it to the services it was made with.
 *
 * <p>The Android build implements this over the store's leaderboard and the advertising SDK; the
 * desktop JVM tests use {@link RecordingGameServices}. Either may answer the game later through
 * {@link GameActivity#sendMessageToGame}: {@link GameActivity#ON_REWARD} once a rewarded video
 * earned its reward, {@link GameActivity#ON_AD_CLOSED} once an advertisement was closed.
 */
public interface GameServices {
  // Leaderboard, rating and country.
  void SendScord(int score);

  void Login();

  void GetScord();

  void GetWeekScord();

  void rate();

  String getCountry();

  // The small video window and the interstitial queried by the bridge component.
  void LoadFloatVideo(int x, int y);

  void RemoveWindowADs();

  boolean gameCallIsInterstitialAdLoaded();

  // The second advertising bridge of the game.
  void showInterstitialAd();

  boolean canInterstitialShown();

  void showRewardAd();

  boolean isRewardLoaded();

  void showFloatingVideo(int width, int height);

  void closeFloatingVideo();
}
