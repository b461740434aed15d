package c;

/** The third Ser, c's own. */
public final class Ser {
    private long gamma;

    @Override
    public int hashCode() {
        return (int) gamma;
    }
}
