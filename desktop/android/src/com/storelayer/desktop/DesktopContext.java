package com.storelayer.desktop;

import android.app.Application;
import android.content.Context;
import android.content.pm.PackageManager;

/**
 * The base context of the desktop's activities and their application: one installed package,
 * what Android's platform context gives a real app.
 */
public final class DesktopContext extends Context {
    public static final String DEFAULT_PACKAGE_NAME = "com.storelayer.game";
    public static final String DEFAULT_VERSION_NAME = "1.0.0";

    private final String packageName;
    private final DesktopPackageManager packageManager = new DesktopPackageManager();
    private final Application application;

    public DesktopContext(String packageName, String versionName) {
        this.packageName = packageName;
        packageManager.installPackage(packageName, versionName);
        application = new DesktopApplication(this);
    }

    // The base the next activity made on this thread gets instead of the default.
    private static final ThreadLocal<DesktopContext> NEXT_ACTIVITY_BASE = new ThreadLocal<>();

    /**
     * The base of a new activity: the default package, installed in its own package manager, or
     * the one AndroidDevice.newActivity asked for.
     */
    public static DesktopContext forNewActivity() {
        DesktopContext next = NEXT_ACTIVITY_BASE.get();
        NEXT_ACTIVITY_BASE.remove();
        return next != null ? next : new DesktopContext(DEFAULT_PACKAGE_NAME, DEFAULT_VERSION_NAME);
    }

    static void setNextActivityBase(DesktopContext base) {
        NEXT_ACTIVITY_BASE.set(base);
    }

    @Override
    public Context getApplicationContext() {
        return application;
    }

    @Override
    public PackageManager getPackageManager() {
        return packageManager;
    }

    @Override
    public String getPackageName() {
        return packageName;
    }
}
