package android.util;

/** Desktop stand-in: the base of Android's checked exceptions. */
public class AndroidException extends Exception {
    private static final long serialVersionUID = 1L;

    public AndroidException() {
        super();
    }

    public AndroidException(String name) {
        super(name);
    }

    public AndroidException(String name, Throwable cause) {
        super(name, cause);
    }

    public AndroidException(Exception cause) {
        super(cause);
    }
}
