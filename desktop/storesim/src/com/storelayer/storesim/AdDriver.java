package com.storelayer.storesim;

import android.app.Activity;

/**
 * Takes the ad loads over from the scripted answers: with a driver set
 * (StoreSimulator.driveAdsWith), every LoadAD, ShowAD and DestroyAD of the ad bridge objects is
 * still recorded, and then handed to the driver instead of being answered by the simulator. A
 * driver delivers the listener events itself, on threads of its own and in real time, as a
 * busy SDK would (stress runs). The calls arrive on the thread that called the bridge (the
 * Android UI thread) and must not block.
 */
public interface AdDriver {
    /** LoadAD on `ad`; `listener` implements the kind's listener interface, or is null. */
    void load(SimulatedAd ad, AdKind kind, Activity activity, Object listener);

    /** ShowAD on `ad`. */
    void show(SimulatedAd ad);

    /** DestroyAD on `ad`: the SDK drops what it owes for it. */
    void destroy(SimulatedAd ad);
}
