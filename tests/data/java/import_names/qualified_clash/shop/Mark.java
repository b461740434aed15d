package shop;

// util.Date is a class of the model too; Date alone is still the shop's.
public class Mark extends util.Date {
    private Date opened = new Date();

    public static String kind() {
        return new Mark().getClass().getSuperclass().getName() + " " + new Mark().opened.day;
    }
}
