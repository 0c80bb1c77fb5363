package com.unity3d.player;

import android.app.Activity;

/** Desktop stand-in for the host's player class: it holds the current activity. */
public class UnityPlayer {
    public static volatile Activity currentActivity;
}
